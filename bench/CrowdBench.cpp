// How a level frame grows with the crowd: the first level of "snow green" with 10, 100 or
// 1000 extra ground creatures placed around the player, all chasing it. The player is kept
// whole so every creature stays alive in every timed frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchLevel.h"

namespace {

// Frames run before timing, so the crowd has closed in on the player.
constexpr int kGatherFrames = 300;

void BM_LevelFrameCreatures(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::HeadlessGame game;
    game.loadLevel(1);
    eng::Engine& engine = game.engine;
    engine.runFrame();
    eng::SceneObject* player = engine.find("Player");
    if (!player) {
        state.SkipWithError("the level has no player");
        return;
    }
    const eng::ObjectTemplate& creature = engine.objectTemplate("LowPoly");
    const eng::Vec3 centre = player->position();
    // On rings 8 to 40 m out, every creature 2 m from its neighbours on the ring.
    for (int i = 0, ring = 0; i < n; ++ring) {
        const float r = 8.0f + 2.0f * static_cast<float>(ring % 17);
        const int onRing = static_cast<int>(2 * 3.14159f * r / 2.0f);
        for (int k = 0; k < onRing && i < n; ++k, ++i) {
            const float a = 6.28318f * static_cast<float>(k) / static_cast<float>(onRing) +
                            0.1f * static_cast<float>(ring);
            engine.instantiate(creature,
                               {centre.x + r * std::cos(a), 0, centre.z + r * std::sin(a)},
                               eng::Quat::identity());
        }
    }
    for (int f = 0; f < kGatherFrames; ++f) {
        bench::keepPlayerAlive(engine);
        engine.runFrame();
    }
    for (auto _ : state) {
        bench::keepPlayerAlive(engine);
        engine.runFrame();
    }
    state.counters["creatures"] = bench::livingCreatures(engine);
}
BENCHMARK(BM_LevelFrameCreatures)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
