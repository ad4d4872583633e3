#include "WindowedRunner.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "GamePaths.h"
#include "GameRun.h"
#include "HeadlessRunner.h"
#include "WindowSettings.h"
#include "eng/Engine.h"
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
    wc.soundsDir = gamePaths().soundsDir;
    // The flag parser has checked the WIDTHxHEIGHT form and the range.
    size_t x = o.window.find('x');
    wc.width = std::stoi(o.window.substr(0, x));
    wc.height = std::stoi(o.window.substr(x + 1));
    wc.fullscreen = o.fullscreen;
    const bool shooting = !o.screenshotPath.empty();
    // Without --window or --fullscreen the window opens as the player left it last time; a
    // screenshot always uses the flags alone, so the same flags give the same picture.
    const std::string settingsFile = engineConfig(o).settingsPath;
    if (!shooting && !o.windowGiven && !o.fullscreen)
        if (std::optional<WindowSettings> remembered = WindowSettings::read(settingsFile)) {
            wc.width = remembered->width;
            wc.height = remembered->height;
            wc.fullscreen = remembered->fullscreen;
        }
    // Screenshots count frames, not seconds, so the same flags show the same picture.
    if (shooting) wc.fixedDelta = o.dt;

    std::string error;
    std::unique_ptr<eng::WindowedDevice> device = eng::WindowedDevice::open(wc, error);
    if (!device) return fail(error + "; run with --headless to play without a window");
    if (!device->soundProblem().empty())
        std::cerr << "tarnvale: playing without sound: " << device->soundProblem() << '\n';

    std::unique_ptr<GameRun> game;
    try {
        game = std::make_unique<GameRun>(o, *device);
    } catch (const RunFailure& f) {
        std::cerr << "tarnvale: " << f.message << '\n';
        return f.code;
    }
    eng::Engine& engine = *game->engine;
    ScenarioPlayer* scenario = game->scenario.get();
    device->attach(engine);

    const long limit = o.frames ? *o.frames : -1;
    long gameFrames = 0;  // frames the game has run, as the scenario counts them
    // A scenario acts on the game's frames, not on those an ad covers (they run no feed).
    engine.setInputFeed([&] { scenario->duringFrame(gameFrames); });
    for (long frame = 1; limit < 0 || frame <= limit; ++frame) {
        if (shooting && frame == limit) device->captureNextFrame(o.screenshotPath);
        bool covered = device->adCovering();
        try {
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
    engine.setInputFeed(nullptr);
    engine.flushStore();
    if (!shooting) {
        const eng::WindowedDevice::WindowState now = device->windowState();
        std::string problem;
        if (!WindowSettings{now.width, now.height, now.fullscreen}.write(settingsFile, problem))
            std::cerr << "tarnvale: the window's size is not remembered: " << problem << '\n';
    }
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
