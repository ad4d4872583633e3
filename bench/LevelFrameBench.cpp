// The headless cost of one frame in the busiest level: "snow green" on wave level 10 with
// every creature of its first waves alive, chasing and biting.
#include <benchmark/benchmark.h>

#include "BenchLevel.h"
#include "GameSetup.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Statics.h"

namespace {

void BM_BusiestLevelFrame(benchmark::State& state) {
    eng::HeadlessDevice device;
    eng::EngineConfig cfg;  // a store in memory, the build's content
    cfg.useEnvironment = false;
    eng::Engine engine(cfg, device);
    engine.log().setEchoToStderr(false);
    app::GameSetup setup(engine);
    eng::statics().resetAll();
    eng::statics().set("LevelsController.levelNo", "10");
    engine.loadFirstScene("snow green");
    if (bench::warmUpLevel(engine) < 0) {
        state.SkipWithError("the first waves never came out");
        return;
    }
    for (auto _ : state) {
        bench::keepPlayerAlive(engine);
        engine.runFrame();
    }
    state.counters["creatures"] = bench::livingCreatures(engine);
    eng::statics().resetAll();  // the level number is process-wide; later benchmarks start clean
}
BENCHMARK(BM_BusiestLevelFrame);

}  // namespace
