/*
 * Turns AdColony's events into log lines and into changes of three fields owned by the listening
 * component. A call to listen subscribes the handlers and keeps their subscriptions in tokens_; a
 * finished configuration leads to requestAd, a matching delivered ad is stored in Ad, and a reward
 * outcome goes on to rewardGranted. The handlers run after listen has returned, so the engine and
 * the owner of the fields must outlive the subscriptions.
 */
#include "ads/AdColonyHandlers.h"

#include "eng/Engine.h"

namespace game {

namespace {
const char* trueFalse(bool b) {
    return b ? "True" : "False";
}
}  // namespace

std::string AdColonyHandlers::rewardGrantedLine(const std::string& zoneId, bool success,
                                                const std::string& name, int amount) {
    return "AdColony.Ads.OnRewardGranted called\n\tzoneId: " + zoneId +
           "\n\tsuccess: " + trueFalse(success) + "\n\tname: " + name +
           "\n\tamount: " + std::to_string(amount);
}

void AdColonyHandlers::listen(eng::ads::AdColony& adColony, eng::Engine& engine,
                              const std::string& zone, Fields f, std::function<void()> requestAd,
                              std::function<void(bool)> rewardGranted) {
    using Handle = eng::ads::AdColony::AdHandle;
    eng::Engine* e = &engine;
    // Drops the handlers of an earlier call first; otherwise a second listen would handle and log
    // each event twice.
    tokens_.clear();
    // The handlers capture f by copy, but its members are references, so they write to the
    // component's own fields.
    tokens_.push_back(
        adColony.onConfigurationCompleted([e, f, requestAd](const std::vector<std::string>& zones) {
            e->logLine("AdColony.Ads.OnConfigurationCompleted called");
            if (zones.empty()) return;
            f.IsAdInitialized = true;
            requestAd();
        }));
    tokens_.push_back(adColony.onInterstitialDelivered([e, f, zone](Handle ad) {
        e->logLine("AdColony.Ads.OnRequestInterstitial called");
        if (!ad || ad->zoneId() != zone) return;
        // The show code of both components tests this handle, not IsAdAvailable, when it decides
        // whether there is an ad to show.
        f.Ad = std::move(ad);
        f.IsAdAvailable = true;
    }));
    tokens_.push_back(adColony.onRequestFailed([e, f](const std::string& zoneId) {
        e->logLine("AdColony.Ads.OnRequestInterstitialFailedWithZone called, zone: " + zoneId);
        f.IsAdAvailable = false;
    }));
    tokens_.push_back(adColony.onOpened([e, f](Handle) {
        e->logLine("AdColony.Ads.OnOpened called");
        f.IsAdAvailable = false;
    }));
    tokens_.push_back(adColony.onClosed([e, f](Handle ad) {
        e->logLine(std::string("AdColony.Ads.OnClosed called, expired: ") +
                   trueFalse(ad && ad->expired()));
        f.IsAdAvailable = false;
    }));
    tokens_.push_back(adColony.onExpiring([e, f](Handle) {
        e->logLine("AdColony.Ads.OnExpiring called");
        f.Ad.reset();
        f.IsAdAvailable = false;
    }));
    tokens_.push_back(adColony.onInAppPurchasePrompt(
        [e](const std::string&) { e->logLine("AdColony.Ads.OnIAPOpportunity called"); }));
    tokens_.push_back(
        adColony.onRewardGranted([e, rewardGranted](const std::string& zoneId, bool success,
                                                    const std::string& name, int amount) {
            e->logLine(rewardGrantedLine(zoneId, success, name, amount));
            // May be empty: the interstitial manager passes nullptr, and calling an empty
            // std::function throws. requestAd is called without such a test, so a caller must
            // supply it.
            if (rewardGranted) rewardGranted(success);
        }));
    tokens_.push_back(
        adColony.onCustomMessage([e](const std::string& type, const std::string& message) {
            e->logLine("AdColony.Ads.OnCustomMessageReceived called\n\ttype: " + type +
                       "\n\tmessage: " + message);
        }));
}

}  // namespace game
