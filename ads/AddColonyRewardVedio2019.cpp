#include "ads/AddColonyRewardVedio2019.h"

#include "ads/ChartboostRewadedVedio2019.h"
#include "ads/VantorRewardedVedio2019.h"
#include "eng/AdsSystem.h"
#include "eng/Engine.h"

namespace game {

void AddColonyRewardVedio2019::onStarted() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    eng::ads::AdColony& adColony = service->adColony();
    adColony.configure(AppIDAddcolony, {eng::ads::AdColony::Orientation::All}, {ZoneID1});
    handlers_.listen(
        adColony, engine(), ZoneID1, {IsAdInitialized, IsAdAvailable, Ad}, [this] { RequestAd(); },
        [this](bool success) { rewardGranted(success); });
    // AdColony's reward follows whichever component showed the video (the interstitial
    // manager may show the rewarded zone's ad): any opened ad earns one credit.
    opened_ =
        adColony.onOpened([this](const eng::ads::AdColony::AdHandle&) { awaitingReward_ = true; });
}

void AddColonyRewardVedio2019::CallAd() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    if (!Ad) {
        if (CBRewardedVedioScriptRef) CBRewardedVedioScriptRef->ShowCBRewardedVedio();
        return;
    }
    service->adColony().showAd(Ad);
    RequestAd();
}

void AddColonyRewardVedio2019::RequestAd() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    eng::ads::AdColony::AdOptions popups;
    popups.showPrePopup = true;
    popups.showPostPopup = true;
    service->adColony().requestInterstitial(ZoneID1, popups);
}

void AddColonyRewardVedio2019::rewardGranted(bool success) {
    if (!success) {
        VantorRewardedVedio2019::writeStatus(engine(), kStatusLabel, "User Not Rewarded");
        return;
    }
    VantorRewardedVedio2019::writeStatus(engine(), kStatusLabel, "User Rewarded");
    creditAwaitedReward(*this, awaitingReward_, "AdColony");
}

}  // namespace game
