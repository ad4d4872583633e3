/*
 * Runs the game on the headless device and turns the outcome into an exit code. The device is
 * built first, then the GameRun that holds engine, scenario and dump, then a bot if one was asked
 * for. Scenario and bot act through the engine's input feed and get a second call after the frame.
 * Once the loop ends, the feed is cleared, the store flushed, the dump written and the bot's
 * summary printed.
 */
#include "HeadlessRunner.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "Autoplay.h"
#include "GamePaths.h"
#include "GameRun.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"

namespace app {

// An empty environment variable counts as unset: with neither XDG_CONFIG_HOME nor HOME, the
// settings path becomes "./.config/tarnvale/settings.json".
eng::EngineConfig engineConfig(const Options& o) {
    eng::EngineConfig cfg;
    cfg.contentDir = gamePaths().contentDir;
    if (cfg.contentDir.empty())
        throw std::runtime_error(
            "no game content beside this program: expected "
            "<prefix>/share/tarnvale/content beside <prefix>/bin");
    cfg.storePath = o.storePath.empty() ? eng::PreferenceStore::defaultPath() : o.storePath;
    if (!o.settingsPath.empty()) {
        cfg.settingsPath = o.settingsPath;
    } else if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        cfg.settingsPath = std::string(xdg) + "/tarnvale/settings.json";
    } else {
        const char* home = std::getenv("HOME");
        cfg.settingsPath =
            std::string(home && *home ? home : ".") + "/.config/tarnvale/settings.json";
    }
    cfg.settingsOptional = o.settingsPath.empty();
    cfg.logPath = o.logPath;
    cfg.seed = o.seed;
    return cfg;
}

namespace {
// A run with no scenario and no --frames stops here.
constexpr long kDefaultFrames = 600;
// A bot run that neither clears its levels nor fails stops after an hour of frames at 60 Hz.
constexpr long kAutoplayFrameCap = 216000;

int run(const Options& o) {
    eng::HeadlessDevice device(o.dt);
    GameRun game(o, device);
    eng::Engine& engine = *game.engine;
    ScenarioPlayer& scenario = *game.scenario;
    const StateDump& dump = game.dump;

    std::unique_ptr<Autoplay> bot;
    if (o.autoplayLevels) bot = std::make_unique<Autoplay>(engine, *o.autoplayLevels);
    // --frames wins even over the bot's cap; -1 means no limit, so a scenario ends the run itself.
    const long limit = o.frames ? *o.frames
                       : bot    ? kAutoplayFrameCap
                                : (scenario.empty() ? kDefaultFrames : -1);

    long frame = 0;
    // The feed captures locals by reference and sees the 0-based frame index, as the count goes up
    // only after runFrame. It must be cleared before those locals go.
    engine.setInputFeed([&] {
        scenario.duringFrame(frame);
        if (bot) bot->duringFrame();
    });
    while (limit < 0 || frame < limit) {
        bool more = engine.runFrame();
        ++frame;
        if (bot) bot->afterFrame();
        scenario.afterFrame();
        if (!more) break;  // the game quit
        if (bot && bot->finished() && scenario.finished()) break;
        // An explicit --frames 300 still plays all 300 frames when the scenario finishes at 10.
        if (!bot && limit < 0 && scenario.finished()) break;
    }
    engine.setInputFeed(nullptr);
    engine.flushStore();
    if (!o.dumpPath.empty() && !dump.write(engine, o.dumpPath))
        throw RunFailure{2, o.dumpPath + ": cannot be written"};
    // The summary keeps out of the way of a dump written to stdout.
    if (bot)
        (o.dumpPath == "-" ? std::cerr : std::cout) << bot->summaryLine() << '\n' << std::flush;
    return 0;
}
}  // namespace

int runHeadless(const Options& options) {
    try {
        return run(options);
    } catch (const RunFailure& f) {
        std::cerr << "tarnvale: " << f.message << '\n';
        return f.code;
    }
}

}  // namespace app
