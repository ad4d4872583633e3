// What a drawn frame costs: the level scene "snow green" on wave level 10 in a 1280x720
// window, with every creature of its first waves alive and the device presenting each frame.
// It needs a display; on a machine without one, run it on a virtual screen (software GL):
//
// clang-format off
//     xvfb-run -a -s "-screen 0 1280x720x24 -noreset" build/release/bench/tarnvale_bench --benchmark_filter=Windowed
// clang-format on
//
// (LIBGL_ALWAYS_SOFTWARE=1 in front forces software GL where a GPU driver would be picked.)
//
// Without DISPLAY it reports "needs a display" and times nothing.
#ifdef TARN_HAS_WINDOW

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchLevel.h"
#include "BenchReport.h"
#include "GameSetup.h"
#include "GlFunctions.h"
#include "Window.h"
#include "eng/Engine.h"
#include "eng/Statics.h"
#include "eng/WindowedDevice.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// A virtual X server started without -noreset resets as its last client leaves (the window of
// the benchmark before), and a window opened meanwhile finds no display: opening is tried a few
// times before the benchmark gives up.
template <class Open>
auto openWindow(Open open, std::string& error) {
    for (int attempt = 1;; ++attempt) {
        auto window = open(error);
        if (window || attempt == 5) return window;
        ::usleep(200 * 1000);
    }
}

void BM_WindowedLevelFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display");
        return;
    }
    eng::WindowedConfig wc;
    wc.width = 1280;
    wc.height = 720;
    wc.fixedDelta = kFrameSeconds;  // game time moves the same amount whatever the frame costs
    wc.sound = false;
    std::string error;
    std::unique_ptr<eng::WindowedDevice> device =
        openWindow([&](std::string& e) { return eng::WindowedDevice::open(wc, e); }, error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    eng::EngineConfig cfg;  // a store in memory, the build's content
    cfg.useEnvironment = false;
    eng::Engine engine(cfg, *device);
    engine.log().setEchoToStderr(false);
    app::GameSetup setup(engine);
    eng::statics().resetAll();
    eng::statics().set("LevelsController.levelNo", "10");
    try {
        engine.loadFirstScene("snow green");
    } catch (const eng::LoadError& e) {
        state.SkipWithError(e.what());
        return;
    }
    device->attach(engine);

    const int frames = bench::warmUpLevel(engine);
    if (frames < 0) {
        state.SkipWithError("the first waves never came out");
        return;
    }
    if (device->adCovering()) {
        state.SkipWithError("a full-screen ad covers the level");
        return;
    }
    for (auto _ : state) {
        bench::keepPlayerAlive(engine);
        engine.runFrame();
    }
    state.counters["creatures"] = bench::livingCreatures(engine);
    state.counters["warm_up_frames"] = frames;
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    eng::statics().resetAll();  // the level number is process-wide; later benchmarks start clean
}
// One fixed run: opening the window and the warm-up cost more than the frames it times.
BENCHMARK(BM_WindowedLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

// The baseline of the level frame: the same size of window cleared and swapped, nothing drawn.
void BM_WindowedClearSwapFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display");
        return;
    }
    eng::windowed::WindowConfig wc;
    wc.width = 1280;
    wc.height = 720;
    wc.vsync = false;
    wc.frameCap = 0;
    std::string error;
    auto window =
        openWindow([&](std::string& e) { return eng::windowed::Window::open(wc, e); }, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto clearColor = reinterpret_cast<PFNGLCLEARCOLORPROC>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<PFNGLCLEARPROC>(SDL_GL_GetProcAddress("glClear"));
    for (auto _ : state) {
        window->poll();
        clearColor(0.5f, 0.6f, 0.7f, 1);
        clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window->present();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowedClearSwapFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

// The game program from its start to its first frame shown at 1280x720 (written as a
// screenshot), and the peak memory of ten seconds of the busiest level in the window.
void BM_WindowedFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display");
        return;
    }
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("tarnvale-bench-window-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string store = (dir / "s.db").string();
    const std::string shot = (dir / "first.png").string();
    for (auto _ : state) {
        bench::ChildRun run =
            bench::runChild("tarnvale", {"--screenshot", shot, "--frames", "1", "--store", store});
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
    }
    bench::ChildRun level =
        bench::runChild("tarnvale",
                        {"--screenshot", shot, "--frames", "600", "--store", store, "--start-scene",
                         "snow green", "--static", "LevelsController.levelNo=10"},
                        {}, true);
    if (level.ok) state.counters["peak_rss_mb"] = level.peakRssMb;
    fs::remove_all(dir);
}
BENCHMARK(BM_WindowedFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

#endif
