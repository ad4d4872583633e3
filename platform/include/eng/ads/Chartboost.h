#pragma once
// Chartboost: application credentials, then cache / has / show of interstitials and rewarded
// videos at a location (normally the default one). Listener events carry the kind of ad and
// the location, so one listener can tell interstitial events from rewarded ones.
//
// A show: the "should display" question goes to every listener (declined if any answers
// false; the cached ad is kept), then displayed, then rewarded video completed when a rewarded
// video grants its reward, closed (unless it failed to play), dismissed. With automatic caching
// on, the next ad of that kind and location is cached when a show ends.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "eng/Secret.h"
#include "eng/ads/AdTypes.h"
#include "eng/ads/HandlerList.h"
#include "eng/ads/Subscription.h"

namespace eng::ads {

class AdService;

class Chartboost {
public:
    static constexpr const char* kDefaultLocation = "Default";
    static constexpr int kRewardAmount = 100;

    // Both must be non-empty for the client to be initialised; reports "initialised".
    void setCredentials(const std::string& appId, const eng::Secret& appSignature);
    bool isInitialized() const { return initialized_; }
    void setAutoCacheAds(bool autoCache) { autoCache_ = autoCache; }
    bool autoCacheAds() const { return autoCache_; }

    void cacheInterstitial(const std::string& location = kDefaultLocation);
    bool hasInterstitial(const std::string& location = kDefaultLocation) const;
    void showInterstitial(const std::string& location = kDefaultLocation);
    void cacheRewardedVideo(const std::string& location = kDefaultLocation);
    bool hasRewardedVideo(const std::string& location = kDefaultLocation) const;
    void showRewardedVideo(const std::string& location = kDefaultLocation);

    using AdHandler = std::function<void(AdKind kind, const std::string& location)>;
    [[nodiscard]] Subscription onInitialized(std::function<void(bool success)> handler);
    [[nodiscard]] Subscription onCached(AdHandler handler);
    [[nodiscard]] Subscription onFailedToLoad(
        std::function<void(AdKind kind, const std::string& location, const std::string& error)>
            handler);
    [[nodiscard]] Subscription onDisplayed(AdHandler handler);
    [[nodiscard]] Subscription onClicked(AdHandler handler);
    [[nodiscard]] Subscription onDismissed(AdHandler handler);
    [[nodiscard]] Subscription onClosed(AdHandler handler);
    [[nodiscard]] Subscription onRewardedVideoCompleted(
        std::function<void(const std::string& location, int reward)> handler);
    // The listener's answer to "may this ad be displayed now?".
    [[nodiscard]] Subscription onShouldDisplay(
        std::function<bool(AdKind kind, const std::string& location)> handler);

private:
    friend class AdService;
    nlohmann::json dumpJson() const;
    std::string inject(const std::string& event, const std::vector<std::string>& args);
    enum class State { Empty, Loading, Cached };
    using Slot = std::pair<AdKind, std::string>;

    explicit Chartboost(AdService& service);
    void cache(AdKind kind, const std::string& location);
    void show(AdKind kind, const std::string& location);
    State state(AdKind kind, const std::string& location) const;
    void deliver(std::function<void(Chartboost&)> emission);
    void failToLoad(AdKind kind, const std::string& location, const std::string& error);

    AdService& service_;
    bool initialized_ = false;
    bool autoCache_ = true;
    std::map<Slot, State> slots_;

    HandlerList<void(bool)> initializedHandlers_;
    HandlerList<void(AdKind, const std::string&)> cached_;
    HandlerList<void(AdKind, const std::string&, const std::string&)> failedToLoad_;
    HandlerList<void(AdKind, const std::string&)> displayed_;
    HandlerList<void(AdKind, const std::string&)> clicked_;
    HandlerList<void(AdKind, const std::string&)> dismissed_;
    HandlerList<void(AdKind, const std::string&)> closed_;
    HandlerList<void(const std::string&, int)> rewardedCompleted_;
    HandlerList<bool(AdKind, const std::string&)> shouldDisplay_;
};

}  // namespace eng::ads
