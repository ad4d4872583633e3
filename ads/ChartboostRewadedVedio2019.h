#pragma once
// The chain's last link: Chartboost's rewarded video at the default location.
#include <vector>

#include "eng/Component.h"
#include "eng/ads/Subscription.h"

namespace game {

class ChartboostRewadedVedio2019 : public eng::Component {
public:
    static constexpr const char* kTypeName = "ChartboostRewadedVedio2019";
    static constexpr const char* kStatusLabel = "StatusChartboost";

    bool showRewardedVideo = true;  // the answer when Chartboost asks to display one

    void onEnabled() override;
    void onDisabled() override;
    void onStarted() override;
    void ShowCBRewardedVedio();

private:
    void status(const char* text);

    std::vector<eng::ads::Subscription> listeners_;
    bool awaitingReward_ = false;  // as in the AppLovin link
};

}  // namespace game
