/*
 * Shows a rewarded AdColony video and passes its outcome on as a credit or a status text. Starting
 * configures the zone, and the completed configuration triggers RequestAd; CallAd shows the held
 * ad and requests another, or hands over to the Chartboost link when it has none. awaitingReward_
 * ties a later reward event to the video shown.
 */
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
    closed_ = adColony.onClosed([this](const eng::ads::AdColony::AdHandle& ad) {
        // Closing a different ad, such as the scene's interstitial, must leave the awaited one in
        // place.
        if (ad == awaitingReward_) awaitingReward_.reset();
    });
}

void AddColonyRewardVedio2019::CallAd() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    if (!Ad) {
        if (CBRewardedVedioScriptRef) CBRewardedVedioScriptRef->ShowCBRewardedVedio();
        return;
    }
    // Keeps a second handle, because the ad requested next will replace Ad while this video may
    // still be playing.
    if (service->adColony().showAd(Ad)) awaitingReward_ = Ad;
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
    // The reward event names no ad: it belongs to the video this link has on screen, if any.
    bool awaiting = awaitingReward_ != nullptr;
    // Cleared before either outcome is handled: a first event sees awaiting true, a repeated one
    // sees false.
    awaitingReward_.reset();
    if (!success) {
        if (awaiting)
            VantorRewardedVedio2019::writeStatus(engine(), kStatusLabel, "User Not Rewarded");
        return;
    }
    creditAwaitedReward(*this, awaiting, "AdColony", kStatusLabel, "User Rewarded");
}

}  // namespace game
