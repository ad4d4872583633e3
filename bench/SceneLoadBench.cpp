// What loading the level scene costs (read, parse, build, tear the old one down, activate)
// against parsing the same file's JSON with nlohmann alone.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "BenchLevel.h"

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
