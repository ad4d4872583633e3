// What one frame costs: the engine's frame step per component against a plain loop of
// virtual calls over the same objects, and the headless frame rate of the first scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/support/TestContent.h"
#include "GameSetup.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"

namespace {

class Spinner : public eng::Component {
public:
    float angle = 0;
    void onFrame() override { angle += engine().time().frameTime(); }
};

// The same work without the engine: a vector of objects with a virtual step.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void step(float dt) = 0;
};
struct PlainSpinner : PlainBase {
    float angle = 0;
    void step(float dt) override { angle += dt; }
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
BENCHMARK(BM_EngineFrameStep)->Arg(100)->Arg(1000)->Arg(5000);

void BM_PlainVirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> objs;
    for (int i = 0; i < n; ++i)
        objs.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& o : objs)
            o->step(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(100)->Arg(1000)->Arg(5000);

void BM_FirstSceneHeadlessFrame(benchmark::State& state) {
    eng::HeadlessDevice device;
    eng::EngineConfig cfg;
    cfg.useEnvironment = false;
    eng::Engine engine(cfg, device);
    engine.log().setEchoToStderr(false);
    app::GameSetup setup(engine);
    engine.loadFirstScene("0");
    for (auto _ : state)
        engine.runFrame();
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirstSceneHeadlessFrame);

}  // namespace
