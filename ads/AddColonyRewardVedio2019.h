#pragma once
// The chain's third link: an AdColony ad requested with the pre- and post-video pop-ups.
#include <string>

#include "ads/AdColonyHandlers.h"
#include "eng/Component.h"
#include "eng/ads/AdColony.h"

namespace game {

class ChartboostRewadedVedio2019;

class AddColonyRewardVedio2019 : public eng::Component {
public:
    static constexpr const char* kTypeName = "AddColonyRewardVedio2019";
    static constexpr const char* kStatusLabel = "StatusAddColony";

    ChartboostRewadedVedio2019* CBRewardedVedioScriptRef = nullptr;
    bool IsAdInitialized = false;
    bool IsAdAvailable = false;
    eng::ads::AdColony::AdHandle Ad;
    std::string AppIDAddcolony;
    std::string ZoneID1;

    void onStarted() override;
    void CallAd();
    void RequestAd();

private:
    void rewardGranted(bool success);

    AdColonyHandlers handlers_;
    eng::ads::Subscription closed_;
    // The video this link showed, until its reward is decided or it closes: one credit per
    // shown video, however often its events repeat or however late they come.
    eng::ads::AdColony::AdHandle awaitingReward_;
};

}  // namespace game
