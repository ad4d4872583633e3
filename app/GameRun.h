#pragma once
// The game started on a device from the flags, the same for both runners: the engine with the
// user's store and settings, the game's set-up, the scenario and the dump, the --static values
// set and the first scene loaded. A bad flag or file throws RunFailure with code 2.
#include <memory>

#include "GameSetup.h"
#include "Options.h"
#include "Scenario.h"
#include "ScenarioPlayer.h"
#include "StateDump.h"
#include "eng/Engine.h"

namespace app {

struct GameRun {
    GameRun(const Options& options, eng::Device& device);

    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<GameSetup> setup;
    ScenarioVerbs verbs;
    StateDump dump;
    std::unique_ptr<ScenarioPlayer> scenario;
};

}  // namespace app
