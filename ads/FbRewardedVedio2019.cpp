/*
 * Creates a rewarded-video object from the placement identifier in the settings and registers it,
 * so that destroying the component disposes each one LoadAdd made that is still alive.
 */
#include "ads/FbRewardedVedio2019.h"

#include "eng/AdsSystem.h"
#include "eng/Engine.h"
#include "eng/Settings.h"
#include "eng/ads/AudienceNetwork.h"
#include "eng/ads/AudienceRewardedVideo.h"

namespace game {

void FbRewardedVedio2019::LoadAdd() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    rewardedVideoAd =
        service->audience().createRewardedVideo(engine().settings().get(kPlacementSetting));
    registered_.add(rewardedVideoAd);
}

void FbRewardedVedio2019::onDestroyed() {
    registered_.disposeAll(engine());
}

}  // namespace game
