#pragma once
// The AdColony handler table shared by the interstitial manager and the rewarded AdColony
// link: the same log lines and the same changes to IsAdInitialized, IsAdAvailable and Ad.
// The handlers live as long as this object; a component keeps it as a member, so events
// never reach a component that is gone.
#include <functional>
#include <string>
#include <vector>

#include "eng/ads/AdColony.h"
#include "eng/ads/Subscription.h"

namespace eng {
class Engine;
}

namespace game {

class AdColonyHandlers {
public:
    struct Fields {
        bool& IsAdInitialized;
        bool& IsAdAvailable;
        eng::ads::AdColony::AdHandle& Ad;
    };

    // Registers the table, replacing an earlier registration. `requestAd` runs when a
    // configuration reports zones; `rewardGranted` gets the success flag after its log line.
    // Only ads delivered for `zone` are taken into Ad: the interstitial manager and the
    // rewarded link of one scene each keep an ad of the zone they request, so a pause shows
    // an interstitial and the button a rewarded video.
    void listen(eng::ads::AdColony& adColony, eng::Engine& engine, const std::string& zone,
                Fields fields, std::function<void()> requestAd,
                std::function<void(bool)> rewardGranted);
    void clear() { tokens_.clear(); }

    // The reward line with its tabs and line breaks, the flag as "True"/"False".
    static std::string rewardGrantedLine(const std::string& zoneId, bool success,
                                         const std::string& name, int amount);

private:
    std::vector<eng::ads::Subscription> tokens_;
};

}  // namespace game
