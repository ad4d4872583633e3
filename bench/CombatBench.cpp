// Combat costs in a level of "snow green": one rocket blast among 0 or 50 colliders in its
// radius (each one a sight ray and a falloff), and a level frame with 0 or 30 path-finding
// agents walking the navigation mesh.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchLevel.h"
#include "combat/Explosiverocket.h"
#include "eng/Collider.h"
#include "eng/NavAgent.h"

namespace {

void BM_RocketBlast(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::HeadlessGame game;
    game.loadLevel(1);
    eng::Engine& engine = game.engine;
    engine.runFrame();
    const eng::Vec3 centre{0, 1, -40};  // behind the player, clear of the level's cover
    // Debris-layer blocks on a ring 4 m out: seen, pushed at most, never removed.
    for (int i = 0; i < n; ++i) {
        const float a = 6.28318f * static_cast<float>(i) / static_cast<float>(std::max(1, n));
        eng::SceneObject& o = engine.scene().createObject("Block");
        o.setLayer(8);
        o.setPosition({centre.x + 4 * std::cos(a), 1, centre.z + 4 * std::sin(a)});
        o.add<eng::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    }
    const eng::ObjectTemplate& rocket = engine.objectTemplate("Grenade");
    bench::keepPlayerAlive(engine);
    engine.runFrame();
    for (auto _ : state) {
        state.PauseTiming();
        eng::SceneObject* r = engine.instantiate(rocket, centre, eng::Quat::identity());
        auto* charge = r->get<game::Explosiverocket>();
        charge->damageDelay = 0;
        charge->objectPoolIndex = 0;
        state.ResumeTiming();
        charge->ApplyDamage(charge->hitPoints + 1);
        engine.runFrame();  // the blast
        state.PauseTiming();
        engine.destroy(r);
        bench::keepPlayerAlive(engine);
        engine.runFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RocketBlast)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameAgents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::HeadlessGame game;
    game.loadLevel(1);
    eng::Engine& engine = game.engine;
    engine.runFrame();
    std::vector<eng::NavAgent*> agents;
    for (int i = 0; i < n; ++i) {
        eng::SceneObject& o = engine.scene().createObject("Walker");
        o.setPosition({-20.0f + 1.5f * static_cast<float>(i % 10), 0,
                       -30.0f + 1.5f * static_cast<float>(i / 10)});
        agents.push_back(o.add<eng::NavAgent>());
    }
    int frame = 0;
    for (auto _ : state) {
        // Every two seconds the walkers turn for the other side of the level.
        if (frame++ % 120 == 0)
            for (size_t i = 0; i < agents.size(); ++i)
                agents[i]->setDestination(
                    {(frame / 120) % 2 ? 20.0f : -20.0f, 0, -30.0f + static_cast<float>(i % 10)});
        bench::keepPlayerAlive(engine);
        engine.runFrame();
    }
}
BENCHMARK(BM_LevelFrameAgents)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
