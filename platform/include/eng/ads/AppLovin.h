#pragma once
// AppLovin: SDK key, initialise, then one interstitial and one rewarded (incentivised)
// interstitial slot at the default placement, and a banner at position codes. Its events are
// texts sent to a receiver object registered by name: the service hands (object name, text)
// to the engine's message sink, using the receiver name at the moment of delivery.
//
// Texts: the constants below. A rewarded show sends DISPLAYEDREWARDED, then
// "REWARDAPPROVEDINFO|100|coins" when the reward is granted or REWARDREJECTED when not, then
// HIDDENREWARDED. No text contains another text's marker.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "eng/Secret.h"
#include "eng/ads/AdTypes.h"

namespace eng::ads {

class AdService;

class AppLovin {
public:
    enum class Horizontal { Left, Center, Right };
    enum class Vertical { Top, Center, Bottom };

    static constexpr const char* kLoadedInterstitial = "LOADEDINTER";
    static constexpr const char* kLoadInterstitialFailed = "LOADINTERFAILED";
    static constexpr const char* kDisplayedInterstitial = "DISPLAYEDINTER";
    static constexpr const char* kHiddenInterstitial = "HIDDENINTER";
    static constexpr const char* kLoadedRewarded = "LOADEDREWARDED";
    static constexpr const char* kLoadRewardedFailed = "LOADREWARDEDFAILED";
    static constexpr const char* kDisplayedRewarded = "DISPLAYEDREWARDED";
    static constexpr const char* kRewardApproved = "REWARDAPPROVEDINFO";
    static constexpr const char* kRewardRejected = "REWARDREJECTED";
    static constexpr const char* kHiddenRewarded = "HIDDENREWARDED";
    static constexpr const char* kLoadedBanner = "LOADEDBANNER";
    static constexpr const char* kLoadBannerFailed = "LOADBANNERFAILED";
    static constexpr const char* kDisplayedBanner = "DISPLAYEDBANNER";
    static constexpr int kRewardAmount = 100;

    void setSdkKey(const eng::Secret& sdkKey);
    // Without an SDK key the SDK stays uninitialised and every load fails.
    void initializeSdk();
    bool isInitialized() const { return initialized_; }
    void setEventReceiver(const std::string& objectName) { receiver_ = objectName; }
    const std::string& eventReceiver() const { return receiver_; }

    // Loads are ignored while that slot is loading or loaded. Shows with nothing loaded do
    // nothing (recorded as failed). Nothing is loaded again after a show unless asked.
    void preloadInterstitial();
    bool hasPreloadedInterstitial() const { return interstitial_ == State::Ready; }
    void showInterstitial();
    void loadRewardedInterstitial();
    bool isIncentInterstitialReady() const { return rewarded_ == State::Ready; }
    void showRewardedInterstitial();

    // Loads a banner if none is up and shows it at the position; moves one that is up.
    void showBanner(Horizontal horizontal, Vertical vertical);

private:
    friend class AdService;
    std::optional<BannerInfo> bannerInfo() const;
    nlohmann::json dumpJson() const;
    std::string inject(const std::string& event, const std::vector<std::string>& args);
    enum class State { Empty, Loading, Ready };

    explicit AppLovin(AdService& service);
    void load(AdKind kind);
    void show(AdKind kind);
    void send(const std::string& text);

    AdService& service_;
    eng::Secret sdkKey_;
    bool initialized_ = false;
    std::string receiver_;
    State interstitial_ = State::Empty;
    State rewarded_ = State::Empty;
    State banner_ = State::Empty;
    BannerInfo bannerInfo_;
};

}  // namespace eng::ads
