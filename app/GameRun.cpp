/*
 * Builds a run in dependency order: engine, setup with its verbs and dump sections, scenario
 * player, statics, first scene. Runtime errors from creating the engine, rejected statics and load
 * errors leave as RunFailure.
 */
#include "GameRun.h"

#include <stdexcept>
#include <string>

#include "HeadlessRunner.h"
#include "eng/Statics.h"

namespace app {

GameRun::GameRun(const Options& o, eng::Device& device) {
    try {
        engine = std::make_unique<eng::Engine>(engineConfig(o), device);
    } catch (const std::runtime_error& e) {
        throw RunFailure{2, e.what()};
    }
    setup = std::make_unique<GameSetup>(*engine);
    setup->addVerbs(verbs);
    setup->addDumpSections(dump);
    scenario = std::make_unique<ScenarioPlayer>(*engine, o.scenarioPath, verbs, dump);
    // Applied before the first scene loads, so its startup code already sees these values.
    for (auto& [name, value] : o.statics) {
        std::string err = eng::statics().set(name, value);
        if (!err.empty()) throw RunFailure{2, "--static: " + err};
    }
    try {
        engine->loadFirstScene(o.startScene);
    } catch (const eng::LoadError& e) {
        throw RunFailure{2, std::string("cannot start: ") + e.what()};
    }
}

}  // namespace app
