// What loading the level scene costs (read, parse, build, tear the old one down, activate)
// against parsing the same file's JSON with nlohmann alone: loaded again (a restart), and for
// the first time in a run, when its navigation mesh comes from its baked file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "BenchLevel.h"
#include "eng/Navigation.h"

namespace {

void BM_LevelSceneLoad(benchmark::State& state) {
    bench::HeadlessGame game;
    game.loadLevel(1);
    eng::Engine& engine = game.engine;
    engine.runFrame();
    for (auto _ : state) {
        engine.loadScene("snow green");
        engine.runFrame();  // the load happens at the end of this frame
    }
}
BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMicrosecond);

// A new game on "snow green 2" each time, then "snow green" for the first time: its mesh is
// not the last one (counter mesh_baked: 1 when it was read from its baked file).
void BM_LevelSceneFirstLoad(benchmark::State& state) {
    bool baked = true;
    for (auto _ : state) {
        bench::HeadlessGame game;
        eng::statics().set("LevelsController.levelNo", "1");
        game.engine.loadFirstScene("snow green 2");
        game.engine.runFrame();
        const auto start = std::chrono::steady_clock::now();
        game.engine.loadScene("snow green");
        game.engine.runFrame();  // the load happens at the end of this frame
        game.engine.runFrame();  // its first frame makes its mesh
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        baked = baked && eng::NavigationSystem::find(game.engine)->meshSource() ==
                             eng::NavigationSystem::MeshSource::Baked;
    }
    state.counters["mesh_baked"] = baked ? 1 : 0;
}
BENCHMARK(BM_LevelSceneFirstLoad)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_LevelSceneJsonParse(benchmark::State& state) {
    std::ifstream in(std::string(TARN_CONTENT_DIR) + "/scenes/snow green.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_LevelSceneJsonParse)->Unit(benchmark::kMicrosecond);

}  // namespace
