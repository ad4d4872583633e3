#include "ads/FbRewardedVedio2019.h"

#include "eng/AdsSystem.h"
#include "eng/Engine.h"
#include "eng/Settings.h"
#include "eng/ads/AudienceNetwork.h"

namespace game {

void FbRewardedVedio2019::LoadAdd() {
    if (auto* service = eng::AdsSystem::serviceOf(engine()))
        rewardedVideoAd =
            service->audience().createRewardedVideo(engine().settings().get(kPlacementSetting));
}

}  // namespace game
