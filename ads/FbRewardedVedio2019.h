#pragma once
// An Audience Network rewarded-video object that is only created: it takes no part in the
// chain and is never loaded or shown.
#include <memory>

#include "ads/RegisteredAds.h"
#include "eng/Component.h"

namespace eng::ads {
class AudienceRewardedVideo;
}

namespace game {

class FbRewardedVedio2019 : public eng::Component {
public:
    static constexpr const char* kTypeName = "FbRewardedVedio2019";
    // The setting that holds its placement identifier.
    static constexpr const char* kPlacementSetting = "ads.audience.rewarded_id";

    std::shared_ptr<eng::ads::AudienceRewardedVideo> rewardedVideoAd;
    bool isLoaded = false;  // never changed
    bool didClose = false;  // never changed

    void LoadAdd();
    void onDestroyed() override;

private:
    RegisteredAds registered_;
};

}  // namespace game
