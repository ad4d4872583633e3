#pragma once
// AdColony: configure with an app id and zones, request an ad for a zone, show the delivered
// ad handle. Its events go to every handler registered with it, whichever component
// registered it and whichever request caused the event.
//
// The network's own handlers would stay registered for the whole run, also after the scene
// of the component that registered them is gone. Here every registration returns a token
// instead: a component keeps its tokens as members, so when it is destroyed its handlers are
// removed with it and later events (a later scene's configuration, a late reward) never reach
// it.
//
// A show: opened, then for a rewarded ad (requested with a pop-up) reward granted unless the
// ad failed to play, then closed. Reward name "coins", amount 100.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "eng/ads/AdColonyAd.h"
#include "eng/ads/HandlerList.h"
#include "eng/ads/Subscription.h"

namespace eng::ads {

class AdService;

class AdColony {
public:
    using AdHandle = std::shared_ptr<AdColonyAd>;
    enum class Orientation { All, Portrait, Landscape };
    struct AppOptions {
        Orientation adOrientation = Orientation::All;
    };
    struct AdOptions {
        bool showPrePopup = false;
        bool showPostPopup = false;
    };
    static constexpr const char* kRewardName = "coins";
    static constexpr int kRewardAmount = 100;

    // Every call (several per scene) ends with "configuration completed" carrying its zones;
    // the zones of every call stay configured for the run. An empty app id adds nothing and
    // completes with no zones.
    void configure(const std::string& appId, const AppOptions& options,
                   const std::vector<std::string>& zoneIds);
    bool isConfigured() const { return configured_; }
    // Delivers an ad or reports the zone as failed; a zone that was not configured fails.
    void requestInterstitial(const std::string& zoneId);
    void requestInterstitial(const std::string& zoneId, const AdOptions& options);
    // Shows the ad; false when it is not shown (an empty handle, an ad already shown or
    // expired, another ad on screen).
    bool showAd(const AdHandle& ad);

    [[nodiscard]] Subscription onConfigurationCompleted(
        std::function<void(const std::vector<std::string>& zoneIds)> handler);
    [[nodiscard]] Subscription onInterstitialDelivered(std::function<void(AdHandle)> handler);
    [[nodiscard]] Subscription onRequestFailed(
        std::function<void(const std::string& zoneId)> handler);
    [[nodiscard]] Subscription onOpened(std::function<void(AdHandle)> handler);
    [[nodiscard]] Subscription onClosed(std::function<void(AdHandle)> handler);
    [[nodiscard]] Subscription onExpiring(std::function<void(AdHandle)> handler);
    [[nodiscard]] Subscription onInAppPurchasePrompt(
        std::function<void(const std::string& productId)> handler);
    [[nodiscard]] Subscription onRewardGranted(
        std::function<void(const std::string& zoneId, bool success, const std::string& name,
                           int amount)>
            handler);
    [[nodiscard]] Subscription onCustomMessage(
        std::function<void(const std::string& type, const std::string& message)> handler);

private:
    friend class AdService;
    nlohmann::json dumpJson() const;
    std::string inject(const std::string& event, const std::vector<std::string>& args);
    explicit AdColony(AdService& service);
    void deliver(std::function<void(AdColony&)> emission);
    void deliverAd(const AdHandle& ad);
    bool knowsZone(const std::string& zoneId) const;

    AdService& service_;
    bool configured_ = false;
    std::vector<std::string> zones_;
    std::vector<std::string> requesting_;  // one entry per request in flight
    // Ads delivered per zone, not shown, not expired. A count, not the handles: the game
    // requests an ad at every level and may never show it, and the client must not keep them.
    std::map<std::string, int> ready_;
    AdHandle lastDelivered_;
    uint64_t nextAdId_ = 1;

    HandlerList<void(const std::vector<std::string>&)> configurationCompleted_;
    HandlerList<void(AdHandle)> delivered_;
    HandlerList<void(const std::string&)> requestFailed_;
    HandlerList<void(AdHandle)> opened_;
    HandlerList<void(AdHandle)> closed_;
    HandlerList<void(AdHandle)> expiring_;
    HandlerList<void(const std::string&)> inAppPurchase_;
    HandlerList<void(const std::string&, bool, const std::string&, int)> rewardGranted_;
    HandlerList<void(const std::string&, const std::string&)> customMessage_;
};

}  // namespace eng::ads
