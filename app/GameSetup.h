#pragma once
// Everything the game adds to an engine: its component types (and the kits'), its shared
// statics, the facilities that take part in every frame, the scenario verbs and the dump
// sections. Both devices set the engine up through this one class.
#include <memory>
#include <vector>

#include "Scenario.h"
#include "StateDump.h"

namespace eng {
class Engine;
class FrameSystem;
}  // namespace eng

namespace app {

class GameSetup {
public:
    explicit GameSetup(eng::Engine& engine);
    ~GameSetup();
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    void addVerbs(ScenarioVerbs& verbs);
    void addDumpSections(StateDump& dump);

private:
    eng::Engine& engine_;
    std::vector<std::unique_ptr<eng::FrameSystem>> systems_;
};

// Registers every shared static of the game under "Class.field" (once per process).
void registerGameStatics();

}  // namespace app
