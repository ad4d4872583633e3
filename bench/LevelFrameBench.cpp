// The headless cost of one frame in the busiest level: "snow green" on wave level 10 with
// every creature of its first waves alive, chasing and biting.
#include <benchmark/benchmark.h>

#include "BenchLevel.h"

namespace {

void BM_BusiestLevelFrame(benchmark::State& state) {
    bench::HeadlessGame game;
    game.loadLevel(10);
    eng::Engine& engine = game.engine;
    if (bench::warmUpLevel(engine) < 0) {
        state.SkipWithError("the first waves never came out");
        return;
    }
    for (auto _ : state) {
        bench::keepPlayerAlive(engine);
        engine.runFrame();
    }
    state.counters["creatures"] = bench::livingCreatures(engine);
}
BENCHMARK(BM_BusiestLevelFrame);

}  // namespace
