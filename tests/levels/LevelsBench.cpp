// The headless cost of one frame in the busiest level: every wave level's creatures alive.
#include <benchmark/benchmark.h>

#include "GameSetup.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Statics.h"

static void BM_BusiestLevelFrame(benchmark::State& state) {
    eng::HeadlessDevice device;
    eng::EngineConfig cfg;
    cfg.contentDir = TARN_CONTENT_DIR;
    cfg.useEnvironment = false;
    eng::Engine engine(cfg, device);
    app::GameSetup setup(engine);
    eng::statics().resetAll();
    eng::statics().set("LevelsController.levelNo", "10");
    engine.loadFirstScene("snow green");
    // Level 10's first groups: all ground creatures out, the flying ones on their way.
    for (int i = 0; i < 60; ++i)
        engine.runFrame();
    for (auto _ : state)
        engine.runFrame();
}
BENCHMARK(BM_BusiestLevelFrame);
BENCHMARK_MAIN();
