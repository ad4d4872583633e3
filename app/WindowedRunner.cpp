#include "WindowedRunner.h"

#ifdef TARN_HAS_WINDOW

#include <iostream>
#include <memory>
#include <string>

#include "GameSetup.h"
#include "HeadlessRunner.h"
#include "ScenarioPlayer.h"
#include "StateDump.h"
#include "eng/Engine.h"
#include "eng/Statics.h"
#include "eng/WindowedDevice.h"

namespace app {
namespace {

int fail(const std::string& message) {
    std::cerr << "tarnvale: " << message << '\n';
    return 2;
}

}  // namespace

int runWindowed(const Options& o) {
    eng::WindowedConfig wc;
    // The flag parser has checked the WIDTHxHEIGHT form and the range.
    size_t x = o.window.find('x');
    wc.width = std::stoi(o.window.substr(0, x));
    wc.height = std::stoi(o.window.substr(x + 1));
    wc.fullscreen = o.fullscreen;
    const bool shooting = !o.screenshotPath.empty();
    // Screenshots count frames, not seconds, so the same flags show the same picture.
    if (shooting) wc.fixedDelta = o.dt;

    std::string error;
    std::unique_ptr<eng::WindowedDevice> device = eng::WindowedDevice::open(wc, error);
    if (!device) return fail(error + "; run with --headless to play without a window");
    if (!device->soundProblem().empty())
        std::cerr << "tarnvale: playing without sound: " << device->soundProblem() << '\n';

    eng::EngineConfig cfg = engineConfig(o);
    std::unique_ptr<eng::Engine> enginePtr;
    try {
        enginePtr = std::make_unique<eng::Engine>(cfg, *device);
    } catch (const std::runtime_error& e) {
        return fail(e.what());
    }
    eng::Engine& engine = *enginePtr;
    if (!o.logPath.empty() && !engine.log().openFile(o.logPath))
        return fail(o.logPath + ": cannot be written");

    GameSetup setup(engine);
    ScenarioVerbs verbs;
    setup.addVerbs(verbs);
    StateDump dump;
    setup.addDumpSections(dump);
    std::unique_ptr<ScenarioPlayer> scenario;
    try {
        scenario = std::make_unique<ScenarioPlayer>(engine, o.scenarioPath, verbs, dump);
    } catch (const RunFailure& f) {
        return fail(f.message);
    }
    for (auto& [name, value] : o.statics) {
        std::string err = eng::statics().set(name, value);
        if (!err.empty()) return fail("--static: " + err);
    }
    try {
        engine.loadFirstScene(o.startScene);
    } catch (const eng::LoadError& e) {
        return fail(std::string("cannot start: ") + e.what());
    }
    device->attach(engine);

    const long limit = o.frames ? *o.frames : -1;
    long gameFrames = 0;  // frames the game has run, as the scenario counts them
    for (long frame = 1; limit < 0 || frame <= limit; ++frame) {
        if (shooting && frame == limit) device->captureNextFrame(o.screenshotPath);
        bool covered = device->adCovering();
        try {
            // A scenario acts on the game's frames, not on those an ad covers.
            if (!covered) scenario->beforeFrame(gameFrames);
            bool more = covered ? device->runCoveredFrame(engine) : engine.runFrame();
            if (!covered) {
                ++gameFrames;
                scenario->afterFrame();
            }
            if (!more) break;
        } catch (const RunFailure& f) {
            std::cerr << "tarnvale: " << f.message << '\n';
            return f.code;
        }
    }
    engine.flushStore();
    if (shooting && !device->captured()) {
        // A file that cannot be written is a bad file (2); a window closed early is not.
        const bool closedEarly = device->captureError().empty();
        std::cerr << "tarnvale: "
                  << (closedEarly ? o.screenshotPath + ": the window closed before the frame"
                                  : device->captureError())
                  << '\n';
        return closedEarly ? 1 : 2;
    }
    return 0;
}

}  // namespace app

#endif
