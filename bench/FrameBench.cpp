// What one frame costs: the engine's frame step per component against a plain loop of
// virtual calls over the same objects, and the headless frame rate of the first scene.
// The frame step of N components is the frame of a scene of N objects minus that of an empty
// scene, divided by N (see BenchMain.cpp).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/support/TestContent.h"
#include "BenchLevel.h"
#include "PlainLoop.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"

namespace {

// The same work as the plain loop's objects (PlainLoop.h): the dispatch is what differs.
class Spinner : public eng::Component {
public:
    int ticks = 0;
    void onFrame() override { ++ticks; }
};

void BM_EngineFrameStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    testing_support::TestContent content({"bench"});
    std::string objects;
    for (int i = 0; i < n; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "o)" + std::to_string(i) +
                   R"(", "components": [{"type": "Spinner"}]})";
    content.scene("bench", "{\"objects\": [" + objects + "]}");
    eng::HeadlessDevice device;
    eng::EngineConfig cfg;
    cfg.contentDir = content.dir();
    cfg.useEnvironment = false;
    eng::Engine engine(cfg, device);
    engine.log().setEchoToStderr(false);
    engine.registry().add<Spinner>("Spinner");
    engine.loadFirstScene("bench");
    engine.runFrame();
    for (auto _ : state)
        engine.runFrame();
    state.SetItemsProcessed(state.iterations() * n);
}
// 0 gives the frame's own cost, which the ratio takes off before dividing by the count.
BENCHMARK(BM_EngineFrameStep)->Arg(0)->Arg(16)->Arg(256)->Arg(4096);

void BM_PlainVirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<bench::PlainBase>> objs = bench::makePlainObjects(n);
    for (auto _ : state) {
        for (auto& o : objs)
            o->step();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(16)->Arg(256)->Arg(4096);

void BM_FirstSceneHeadlessFrame(benchmark::State& state) {
    bench::HeadlessGame game;
    eng::Engine& engine = game.engine;
    engine.loadFirstScene("0");
    for (auto _ : state)
        engine.runFrame();
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirstSceneHeadlessFrame);

}  // namespace
