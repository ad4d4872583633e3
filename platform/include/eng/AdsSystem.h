#pragma once
// The run's ad service as a part of the frame loop. It owns the one AdService of the run,
// seeded from the engine's random source (so a --seed gives the same ad outcomes), advances
// it once per frame in real time, sends the service's lines to the engine log and hands
// AppLovin's event texts to the receiver object of the running scene.
//
//     eng::AdsSystem ads(engine);                 // before the first scene loads
//     if (auto* service = eng::AdsSystem::serviceOf(engine)) service->vendor()...
#include <cstdint>
#include <string>

#include "eng/Engine.h"
#include "eng/Random.h"
#include "eng/ads/AdService.h"

namespace eng {

class AdsSystem : public FrameSystem {
public:
    // Joins the engine's frame loop; one per engine.
    explicit AdsSystem(Engine& engine);
    ~AdsSystem() override;
    AdsSystem(const AdsSystem&) = delete;
    AdsSystem& operator=(const AdsSystem&) = delete;

    // The system of this engine; throws std::logic_error when the engine has none.
    static AdsSystem& of(Engine& engine);
    // The service of this engine, or nullptr when it has no ad system (a scene in a test
    // without ads): components then skip their ad calls.
    static ads::AdService* serviceOf(Engine& engine);

    ads::AdService& service() { return service_; }

    void beforeFrameStep(Engine& engine) override;

    // Delivers an AppLovin text to the active object of that name in the running scene:
    // every component of it that has the handler "onAppLovinEventReceived" gets the text.
    // No such object: the text is dropped with a log line.
    void deliverMessage(const std::string& objectName, const std::string& text);

private:
    static uint64_t seedFrom(Random& random);

    Engine& engine_;
    Random random_;  // the service's own source: gameplay draws never shift ad outcomes
    ads::AdService service_;
};

}  // namespace eng
