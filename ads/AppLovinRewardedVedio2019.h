#pragma once
// The chain's second link: AppLovin's rewarded (incentivised) interstitial. Its events come
// as texts to this object, by the object's name.
#include <string>

#include "eng/Component.h"

namespace game {

class AddColonyRewardVedio2019;

class AppLovinRewardedVedio2019 : public eng::Component {
public:
    static constexpr const char* kTypeName = "AppLovinRewardedVedio2019";
    static constexpr const char* kStatusLabel = "StatusApLovin";

    AddColonyRewardVedio2019* addColonyRewardedVedioScriptRef = nullptr;

    void onStarted() override;
    void ShowVedio();
    void onAppLovinEventReceived(const std::string& text);

private:
    // Set by a show of this link, spent by its first reward: a repeated or late reward text
    // credits nothing more.
    bool awaitingReward_ = false;
};

}  // namespace game
