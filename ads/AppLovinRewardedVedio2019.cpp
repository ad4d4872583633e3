/*
 * Shows AppLovin's rewarded ad, or passes the request to the AdColony link when none is ready.
 * Results come back as text events, which credit the reward, write a failure status or load the
 * next ad.
 */
#include "ads/AppLovinRewardedVedio2019.h"

#include "ads/AddColonyRewardVedio2019.h"
#include "ads/VantorRewardedVedio2019.h"
#include "eng/AdsSystem.h"
#include "eng/Engine.h"
#include "eng/ads/AppLovin.h"

namespace game {

using eng::ads::AppLovin;

void AppLovinRewardedVedio2019::onStarted() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    // Set before the load, so that the load's own result already finds its receiver.
    service->appLovin().setEventReceiver(object().name());
    service->appLovin().loadRewardedInterstitial();
}

void AppLovinRewardedVedio2019::ShowVedio() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    if (service->appLovin().isIncentInterstitialReady()) {
        service->appLovin().showRewardedInterstitial();
        awaitingReward_ = true;
        return;
    }
    if (addColonyRewardedVedioScriptRef) addColonyRewardedVedioScriptRef->CallAd();
}

void AppLovinRewardedVedio2019::onAppLovinEventReceived(const std::string& text) {
    // Tested in this order; the first marker found decides.
    auto has = [&text](const char* marker) { return text.find(marker) != std::string::npos; };
    // Markers are searched for anywhere in the text, so the order matters if a text contains two.
    // A loaded event matches its own branch and needs no action.
    if (has(AppLovin::kRewardApproved)) {
        creditAwaitedReward(*this, awaitingReward_, "AppLovin", kStatusLabel, "User Rewarded");
    } else if (has(AppLovin::kLoadedRewarded)) {
    } else if (has(AppLovin::kLoadRewardedFailed)) {
        VantorRewardedVedio2019::writeStatus(engine(), kStatusLabel, "LoadFail Add");
    } else if (has(AppLovin::kHiddenRewarded)) {
        // The ad has left the screen, so the next one is loaded for a later ShowVedio.
        if (auto* service = eng::AdsSystem::serviceOf(engine()))
            service->appLovin().loadRewardedInterstitial();
    }
}

}  // namespace game
