// The interstitial manager: set-up per scene, the mediation order and its stop, the
// Audience Network and AdColony cycles, and handlers of a manager that is gone.
#include "AdsSceneFixture.h"
#include "ads/AddCallManager2019.h"
#include "eng/ads/AudienceInterstitial.h"
#include "eng/ads/Chartboost.h"
#include "eng/ads/VendorAds.h"

using game::AddCallManager2019;

namespace {

// First and Level hold the same manager object, so any difference in set-up comes from the scene's
// place in the build order.
class Mediation : public AdsSceneFixture {
protected:
    void SetUp() override {
        scene("First", "{\"objects\": [" + managerObject() + "]}");
        scene("Level", "{\"objects\": [" + managerObject() + "]}");
    }
    // Looks the manager up in the current scene on each call, because every scene has its own and
    // one fetched before go() is gone afterwards.
    AddCallManager2019& manager() { return on<AddCallManager2019>("AddCallManager2019"); }
};

struct OrderCase {
    std::vector<const char*> failing;  // networks whose loads all fail
    const char* shown;                 // the network that shows, or "" for none
};

TEST_F(Mediation, ShowsTheFirstAvailableNetworkInPriorityOrder) {
    // Each row fails the network that showed in the row before, so the rows walk down the priority
    // order one step at a time until none is left.
    const std::vector<OrderCase> cases = {
        {{}, "vendor"},
        {{"vendor"}, "audience"},
        {{"vendor", "audience"}, "chartboost"},
        {{"vendor", "audience", "chartboost"}, "applovin"},
        {{"vendor", "audience", "chartboost", "applovin"}, "adcolony"},
        {{"vendor", "audience", "chartboost", "applovin", "adcolony"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Settings are read at start(), so each case needs a new engine; the ad system goes first
        // because it is built on it.
        ads.reset();
        engine.reset();
        log.clear();
        // The map outlives a case, so all flags are cleared first. Each row then depends on its
        // own list alone and not on the row before it.
        for (const char* n : {"vendor", "audience", "adcolony", "chartboost", "applovin"})
            settings[std::string("ads.") + n + ".fail_loads"] = "false";
        for (const char* n : c.failing)
            settings[std::string("ads.") + n + ".fail_loads"] = "true";
        start();
        frames(3);
        manager().ShowAllAddsMediation();
        frames(3);
        // Counts all five networks, so a second network showing in the same call would fail here
        // even if the expected one had shown.
        EXPECT_EQ(showCount(), std::string(c.shown).empty() ? 0u : 1u);
        if (*c.shown) {
            ASSERT_EQ(shows(c.shown).size(), 1u);
            // Holds when the kind and outcome follow the first slash directly, whatever the
            // placement is called: in "fb-inter/interstitial/finished" both searches give 8.
            EXPECT_EQ(shows(c.shown)[0].find("/interstitial/finished"),
                      shows(c.shown)[0].find('/'));
        }
    }
}

TEST_F(Mediation, ReadyButUnshowableVideoStopsTheMediation) {
    settings["ads.vendor.other_content"] = "video";
    start();
    frames(3);
    ASSERT_TRUE(service().vendor().isReady("video"));
    ASSERT_TRUE(manager().isLoaded);
    // The mediation chooses by readiness. Vendor reports its video as ready and is chosen, and
    // when its show comes to nothing no other network is tried, so the Audience and Chartboost ads
    // stay loaded.
    manager().ShowAllAddsMediation();
    frames(3);
    EXPECT_EQ(showCount(), 0u);
    EXPECT_TRUE(manager().isLoaded);  // Audience Network was not tried
    EXPECT_TRUE(service().chartboost().hasInterstitial());
}

TEST_F(Mediation, SecondCallAfterAnAudienceShowGoesOnToChartboost) {
    settings["ads.vendor.fail_loads"] = "true";
    start();
    // Set after the first ad has loaded, so only the request that follows the show is slow. At the
    // second call Audience therefore has nothing to offer and the mediation passes it by.
    frames(3);
    set("audience", "load_delay", "10");  // the follow-up load is still running
    manager().ShowAllAddsMediation();
    // Checked before a frame runs: the flag drops within the call itself, not when the ad closes.
    EXPECT_FALSE(manager().isLoaded);
    frames(3);
    manager().ShowAllAddsMediation();
    frames(3);
    EXPECT_EQ(shows("audience"), std::vector<std::string>{"fb-inter/interstitial/finished"});
    EXPECT_EQ(shows("chartboost"), std::vector<std::string>{"Default/interstitial/finished"});
    // Chartboost was asked for the next one after its show.
    EXPECT_TRUE(service().chartboost().hasInterstitial());
}

TEST_F(Mediation, AudienceCycleDisposesTheClosedObjectAndLogsItsLines) {
    settings["ads.vendor.fail_loads"] = "true";
    start();
    frames(3);
    EXPECT_TRUE(logHas("Interstitial ad loaded."));
    // A copy of the handle, needed because the manager replaces its own during the show and the
    // old object is inspected afterwards.
    auto first = manager().interstitialAd;
    set("audience", "load_delay", "10");  // the next load would reset didClose
    manager().FacebookAudiencInstersialOnly();
    EXPECT_NE(manager().interstitialAd, first);  // a fresh object loads while it shows
    frames(3);
    // The close sets didClose and disposes only the object that was shown; the one still loading
    // has to stay usable.
    EXPECT_TRUE(manager().didClose);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_FALSE(manager().interstitialAd->isDisposed());
    EXPECT_TRUE(logHas("Interstitial ad did close."));
    // Activity destroyed after a normal close: nothing.
    inject("audience", "activity_destroyed");
    frames(2);
    EXPECT_FALSE(logHas("Interstitial activity destroyed without being closed first."));
}

TEST_F(Mediation, VendorSetUpOnlyInTheFirstSceneButUsedEverywhere) {
    start("Level");
    frames(3);
    // Starting in Level skips the Vendor and Chartboost set-up, while AdColony is configured there
    // as well.
    EXPECT_FALSE(service().vendor().isInitialized());
    EXPECT_FALSE(service().chartboost().hasInterstitial());
    EXPECT_TRUE(service().adColony().isConfigured());  // set up in every scene
    ads.reset();
    engine.reset();

    start("First");
    frames(3);
    // The set-up done in First belongs to the service and not to the manager, so the new manager
    // in Level can show Vendor ads without repeating it.
    go("Level");
    frames(3);
    manager().ShowAllAddsMediation();
    frames(3);
    EXPECT_EQ(shows("vendor"), std::vector<std::string>{"video/interstitial/finished"});
}

TEST_F(Mediation, AdColonyWithoutZonesRequestsNothing) {
    scene("First", R"({"objects": [{"name": "AddCallManager2019", "components": [
        {"type": "AddCallManager2019", "AppIDAddcolony": "", "ZoneID1": ""}]}]})");
    start();
    frames(3);
    EXPECT_TRUE(logHas("AdColony.Ads.OnConfigurationCompleted called"));
    // The completion event still arrives with an empty app id and zone, but it brings no usable
    // zone, so the manager stays uninitialised and sends no request.
    EXPECT_FALSE(manager().IsAdInitialized);
    EXPECT_FALSE(manager().Ad);
    EXPECT_FALSE(logHas("AdColony.Ads.OnRequestInterstitial"));
}

TEST_F(Mediation, AdColonyShowKeepsItsHandleAndRequestsAgain) {
    start();
    frames(3);
    ASSERT_TRUE(manager().IsAdInitialized);
    ASSERT_TRUE(manager().Ad);
    EXPECT_TRUE(manager().IsAdAvailable);
    // Kept to compare with the handle that the next request delivers after the show.
    auto shown = manager().Ad;
    manager().AdColonyVedioOnly();
    frames(3);
    EXPECT_EQ(shows("adcolony"), std::vector<std::string>{"zone-inter/interstitial/finished"});
    EXPECT_TRUE(logHas("AdColony.Ads.OnOpened called"));
    EXPECT_TRUE(logHas("AdColony.Ads.OnClosed called, expired: False"));
    EXPECT_NE(manager().Ad, shown);  // the new request delivered another ad
    inject("adcolony", "expiring");
    frames(2);
    // Expiry clears both the handle and the flag, whereas a failed request clears only the flag.
    EXPECT_FALSE(manager().Ad);
    EXPECT_FALSE(manager().IsAdAvailable);
}

TEST_F(Mediation, AdColonyLinesUseLineBreaksTabsAndTrueFalse) {
    start();
    frames(2);
    // The arguments are strings, yet the log must print the flag as "True" with a capital. The
    // custom message below arrives in two parts that are joined with a space.
    inject("adcolony", "reward_granted", {"zone-inter", "true", "coins", "100"});
    inject("adcolony", "custom_message", {"promo", "hello", "there"});
    inject("adcolony", "request_failed", {"zone-x"});
    frames(2);
    EXPECT_TRUE(
        logHas("AdColony.Ads.OnRewardGranted called\n\tzoneId: zone-inter\n\tsuccess: "
               "True\n\tname: coins\n\tamount: 100"));
    EXPECT_TRUE(
        logHas("AdColony.Ads.OnCustomMessageReceived called\n\ttype: promo\n\tmessage: "
               "hello there"));
    EXPECT_TRUE(logHas("AdColony.Ads.OnRequestInterstitialFailedWithZone called, zone: zone-x"));
    EXPECT_FALSE(manager().IsAdAvailable);
    EXPECT_TRUE(manager().Ad);  // a failed request keeps the handle
}

TEST_F(Mediation, EventsAfterTheManagersSceneIsGoneReachNobody) {
    for (const char* n : {"vendor", "audience", "adcolony", "chartboost", "applovin"})
        settings[std::string("ads.") + n + ".late_events"] = "1";
    settings["ads.vendor.fail_loads"] = "true";
    start();
    frames(3);
    manager().ShowAllAddsMediation();  // Audience Network
    manager().AdColonyVedioOnly();     // refused while another ad is on screen; fine
    go("Reward");
    // Emptied after the scene change, so only lines written once the old manager is gone are
    // searched.
    log.clear();
    frames(120);  // the late copies fall due
    for (const auto& l : log) {
        EXPECT_EQ(l.find("Interstitial ad"), std::string::npos) << l;
        EXPECT_EQ(l.find("AdColony.Ads."), std::string::npos) << l;
    }
    // A later configuration in another scene reaches only that scene's manager.
    go("Level");
    frames(3);
    EXPECT_TRUE(manager().IsAdInitialized);
}

TEST_F(Mediation, OpenRewardSceneLoadsBuildIndexOne) {
    start();
    manager().OpenRewardScene();
    frames(1);
    // Index 1 is Reward, from the order of the names given to content_ in the fixture.
    EXPECT_EQ(engine->sceneIndex(), 1);
}

}  // namespace
