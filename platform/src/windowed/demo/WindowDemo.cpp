// Opens the game window and shows a small scene with a HUD. With --screenshot FILE it saves
// frame --frames N (default 3) as a PNG and exits, which is how the tests look at it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DemoScene.h"
#include "Renderer.h"
#include "Screenshot.h"
#include "SoundOutput.h"
#include "WidgetLayer.h"
#include "Window.h"

using namespace eng::windowed;

namespace {

// Returns the exit code as well, so main can end with `return usage()`.
int usage() {
    std::fprintf(stderr,
                 "usage: tarnvale_window_demo [--size WxH] [--fullscreen] [--sounds DIR]\n"
                 "                            [--screenshot FILE [--frames N]]\n");
    return 1;
}

}  // namespace

// Exits with 0 after a quit or a saved screenshot, 1 for bad arguments or a failed capture, and 2
// when the window, renderer or widget layer cannot be made.
int main(int argc, char** argv) {
    WindowConfig config;
    config.title = "Tarnvale window demo";
    std::string screenshot, sounds = TARN_SOUNDS_DIR;
    int frames = 3;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch and ends in usage(), so
        // argv is not read past its end.
        bool hasValue = i + 1 < argc;
        if (arg == "--screenshot" && hasValue) {
            screenshot = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            frames = std::atoi(argv[++i]);
            // atoi gives 0 for text without a leading number, so "--frames abc" is refused here
            // too.
            if (frames < 1) return usage();
        } else if (arg == "--size" && hasValue) {
            if (!Window::parseSize(argv[++i], config.width, config.height)) return usage();
        } else if (arg == "--sounds" && hasValue) {
            sounds = argv[++i];
        } else if (arg == "--fullscreen") {
            config.fullscreen = true;
        } else {
            return usage();
        }
    }

    std::string error;
    // Declared before the renderer and widgets so that it is destroyed after them: the window
    // holds the GL context they work with.
    auto window = Window::open(config, error);
    if (!window) {
        std::fprintf(stderr, "tarnvale_window_demo: %s\n", error.c_str());
        return 2;
    }
    auto renderer = Renderer::create(error);
    // Skipped without a renderer, so `error` still holds the renderer's reason when it is printed
    // below.
    auto widgets = renderer ? WidgetLayer::create(*window, error) : nullptr;
    if (!renderer || !widgets) {
        std::fprintf(stderr, "tarnvale_window_demo: %s\n", error.c_str());
        return 2;
    }
    // Sound is a bonus here: machines without an audio device still show the scene.
    auto sound = SoundOutput::open(error);
    if (sound) {
        std::vector<std::string> problems;
        sound->loadFolder(sounds, problems);
        // A sound that fails to load is reported and the demo carries on.
        for (const std::string& p : problems)
            std::fprintf(stderr, "%s\n", p.c_str());
        sound->playMusic("music_loop", 0.5f);
    } else {
        std::fprintf(stderr, "tarnvale_window_demo: playing without sound: %s\n", error.c_str());
    }

    bool paused = false;
    // Counts from 1, so the default screenshot, frame 3, shows the scene at 3/60 = 0.05 seconds.
    for (int frame = 1;; ++frame) {
        FrameInput input = window->poll();
        if (input.quitRequested || input.wasPressed(Key::Escape)) break;
        // One call covers both events: a gain passes true, a loss alone passes false.
        if (sound && (input.focusLost || input.focusGained)) sound->setFocused(input.focusGained);
        // A fixed step keeps screenshots the same from run to run.
        RenderFrame scene = DemoScene::frame(static_cast<float>(frame) / 60.0f, paused);
        RenderStats stats = renderer->draw(scene, input.windowWidth, input.windowHeight);
        // Reported for the first frame only, or a lasting problem would print a line every frame.
        if (stats.skipped && frame == 1)
            std::fprintf(stderr, "tarnvale_window_demo: %s\n", stats.problem.c_str());
        // Must come before the loop below, because drawing the widgets is what fills in
        // buttonsClicked. The scene is already built by then, so a click on "pause" changes the
        // title in the next frame.
        widgets->draw(scene, window->events(), input);
        for (const std::string& id : input.buttonsClicked) {
            if (id == "pause") paused = !paused;
            if (sound) sound->play(1, "click");
        }
        if (sound && input.firePressed) sound->play(2, "gunshot");
        // Captured before present(), while the drawn frame is still in the back buffer; after a
        // swap its contents are undefined.
        if (!screenshot.empty() && frame >= frames) {
            if (!Screenshot::capture(renderer->gl(), input.windowWidth, input.windowHeight,
                                     screenshot, error)) {
                std::fprintf(stderr, "tarnvale_window_demo: %s\n", error.c_str());
                return 1;
            }
            return 0;
        }
        window->present();
    }
    return 0;
}
