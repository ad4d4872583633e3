// A scenario file as the headless runner reads it: parsed, then every line checked against the
// game's own verbs (the runner's key and dump, and those GameSetup adds). A refusal must be a
// RunFailure naming the file and, for a line, its number; anything else is a finding.
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "GameSetup.h"
#include "ScenarioPlayer.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"

namespace {
// One engine for the whole run: checking lines reads nothing but the verbs.
struct World {
    eng::HeadlessDevice device{1.0 / 60.0};
    eng::Engine engine{config(), device};
    app::GameSetup setup{engine};
    app::ScenarioVerbs verbs;
    app::StateDump dump;
    World() {
        setup.addVerbs(verbs);
        setup.addDumpSections(dump);
    }
    static eng::EngineConfig config() {
        eng::EngineConfig cfg;
        cfg.useEnvironment = false;
        return cfg;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World;
    static const std::string path = (fuzz::scratchDir() / "scenario.txt").string();
    fuzz::writeFile(path, fuzz::asText(data, size));
    try {
        app::ScenarioPlayer player(world->engine, path, world->verbs, world->dump);
    } catch (const app::RunFailure& f) {
        fuzz::check(f.code == 2 || f.code == 3, "exit code " + std::to_string(f.code));
        fuzz::check(f.message.rfind(path + ":", 0) == 0,
                    "message does not name the file: " + f.message);
    }
    return 0;
}
