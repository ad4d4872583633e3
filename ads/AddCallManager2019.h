#pragma once
// The interstitial manager of a scene: brings up the five ad networks and shows at most one
// full-screen ad per mediation call, in a fixed priority order. The level flow reaches it
// through the object named "AddCallManager2019".
#include <memory>
#include <string>
#include <vector>

#include "ads/AdColonyHandlers.h"
#include "ads/RegisteredAds.h"
#include "eng/Component.h"
#include "eng/Secret.h"
#include "eng/ads/AdColony.h"
#include "eng/ads/Subscription.h"

namespace eng::ads {
class AdService;
class AudienceInterstitial;
}  // namespace eng::ads

namespace game {

class AddCallManager2019 : public eng::Component {
public:
    static constexpr const char* kTypeName = "AddCallManager2019";
    // The vendor's interstitial placement.
    static constexpr const char* kVendorPlacement = "video";

    std::string GameID;
    bool testMode = false;
    bool ageGate = false;  // no behaviour depends on it
    bool autocache = true;
    std::string AppID;
    eng::Secret AppSignature;
    bool IsAdInitialized = false;
    bool IsAdAvailable = false;
    eng::ads::AdColony::AdHandle Ad;
    std::string AppIDAddcolony;
    std::string ZoneID1;
    eng::Secret SDK_KEY;
    bool testModeApLovin = false;  // no behaviour depends on it
    std::shared_ptr<eng::ads::AudienceInterstitial> interstitialAd;
    bool isLoaded = false;
    bool didClose = false;
    std::string FBInstersialAddUnitID;

    void onEnabled() override;
    void onStarted() override;
    void onDestroyed() override;
    void dumpState(nlohmann::json& entry) const override;

    void ShowAllAddsMediation();
    void VantorVedioOnly();
    void FacebookAudiencInstersialOnly();
    void ChartboostOnly();
    void AppLovinOnly();
    void AdColonyVedioOnly();
    void LoadInterstitialFacebook();
    void RequestAdColony();
    void OpenRewardScene();

private:
    // The mediation steps: each returns whether its condition held (and so it acted).
    bool showVendor(eng::ads::AdService& ads);
    bool showAudience();
    bool showChartboost(eng::ads::AdService& ads);
    bool showAppLovin(eng::ads::AdService& ads);
    bool showAdColony(eng::ads::AdService& ads);
    eng::ads::AdService* ads();

    AdColonyHandlers adColonyHandlers_;
    // Handlers of every interstitial this manager loaded: one still on screen keeps reporting
    // after a newer one took its place in interstitialAd.
    std::vector<eng::ads::Subscription> audienceTokens_;
    RegisteredAds registered_;
};

}  // namespace game
