// What a drawn frame costs: the level scene "snow green" on wave level 10 in a 1280x720
// window, with every creature of its first waves alive and the device presenting each frame.
// It needs a display; on a machine without one, run it on a virtual screen (software GL):
//
// clang-format off
//     xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/tarnvale_bench --benchmark_filter=Windowed
// clang-format on
//
// (LIBGL_ALWAYS_SOFTWARE=1 in front forces software GL where a GPU driver would be picked.)
//
// Without DISPLAY it reports "needs a display" and times nothing.
#ifdef TARN_HAS_WINDOW

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "BenchLevel.h"
#include "GameSetup.h"
#include "eng/Engine.h"
#include "eng/Statics.h"
#include "eng/WindowedDevice.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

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
    std::unique_ptr<eng::WindowedDevice> device = eng::WindowedDevice::open(wc, error);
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

}  // namespace

#endif
