/*
 * Runs the AdService inside the engine's frame loop: it moves the service on by unscaled time
 * before the frame steps, sends its log lines to the engine and passes its messages to a handler
 * on a named scene object. One pointer shared by the whole file leads to the running instance, so
 * a second cannot be built before the first is destroyed. When the engine has no ad system, of
 * throws and serviceOf returns null.
 */
#include "eng/AdsSystem.h"

#include <stdexcept>

#include "eng/SceneObject.h"

namespace eng {

namespace {
AdsSystem* gSystem = nullptr;
constexpr const char* kAppLovinHandler = "onAppLovinEventReceived";
}  // namespace

// The draws are separate statements because operands of one expression have no fixed order; this
// way the first draw is always the high half and equal random states give equal seeds.
uint64_t AdsSystem::seedFrom(Random& random) {
    uint64_t high = random.nextU32();
    return (high << 32) | random.nextU32();
}

AdsSystem::AdsSystem(Engine& engine)
    : engine_(engine), random_(seedFrom(engine.random())), service_(engine.settings(), random_) {
    if (gSystem) throw std::logic_error("an ad system already runs");
    gSystem = this;
    service_.setLogSink([this](const std::string& line) { engine_.logLine(line); });
    service_.setMessageSink([this](const std::string& objectName, const std::string& text) {
        deliverMessage(objectName, text);
    });
    engine.addSystem(this);
}

AdsSystem::~AdsSystem() {
    engine_.removeSystem(this);
    gSystem = nullptr;
}

AdsSystem& AdsSystem::of(Engine& engine) {
    if (!gSystem || &gSystem->engine_ != &engine)
        throw std::logic_error("the engine has no ad system");
    return *gSystem;
}

ads::AdService* AdsSystem::serviceOf(Engine& engine) {
    return gSystem && &gSystem->engine_ == &engine ? &gSystem->service_ : nullptr;
}

void AdsSystem::beforeFrameStep(Engine& engine) {
    service_.update(engine.time().unscaledFrameTime());
}

void AdsSystem::deliverMessage(const std::string& objectName, const std::string& text) {
    SceneObject* receiver = engine_.find(objectName);
    if (!receiver) {
        engine_.logLine("ads: applovin: no active object \"" + objectName + "\" for \"" + text +
                        "\"; dropped");
        return;
    }
    // The handlers may change the object's components; visit the ones there now.
    std::vector<Component*> targets;
    for (auto& c : receiver->components())
        targets.push_back(c.get());
    for (Component* c : targets) {
        const HandlerInfo* h = c->type().handler(kAppLovinHandler);
        // Components without this handler, or with one taking another kind of argument, are passed
        // over.
        if (h && h->arg == ArgKind::String) h->call(*c, Arg{text});
    }
}

}  // namespace eng
