// The rewarded-video chain: its fall-backs, the reward rule, the status labels, each
// network's events, and rewards that come twice or after the scene is gone.
#include "AdsSceneFixture.h"
#include "ads/AddCallManager2019.h"
#include "ads/AppLovinRewardedVedio2019.h"
#include "ads/VantorRewardedVedio2019.h"
#include "eng/ads/AppLovin.h"
#include "eng/ads/Chartboost.h"
#include "eng/ads/VendorAds.h"

using game::AppLovinRewardedVedio2019;
using game::VantorRewardedVedio2019;

namespace {

// The order is the order in which the chain falls back. Tests pass the first n names as failing
// and expect kNetworks[n] to show the video, so with n = 2 the vendor and applovin have nothing
// and adcolony plays. The names also build the settings keys, such as "ads.vendor.fail_loads".
const char* const kNetworks[] = {"vendor", "applovin", "adcolony", "chartboost"};

// Holds the two scenes these tests move between: "First" carries the manager that sets up the ads,
// and "Level" carries the button with the chain. A test may register another "Level" before
// startChain() to change what the button is linked to.
class RewardedChain : public AdsSceneFixture {
protected:
    // The watch-a-video button with the four links and the four labels; `labels` false
    // leaves the labels out.
    static std::string chainScene(bool labels = true, const std::string& vendorExtra = "") {
        // All four links and the button sit on one object, so each reference to the next link
        // names "WatchVideo" again. The extra text is spliced in straight after a field's value,
        // so it has to begin with a comma when it isn't empty.
        std::string s = R"({"objects": [
          {"name": "WatchVideo", "components": [
            {"type": "VantorRewardedVedio2019", "DB_Key": "coins", "IsRewardedValueInt": true,
             "RewardedValueInt": 100, "RewardedValueFloat": 5,
             "appLovinRewardedVedioScriptRef": "WatchVideo")" +
                        vendorExtra + R"(},
            {"type": "AppLovinRewardedVedio2019", "addColonyRewardedVedioScriptRef": "WatchVideo"},
            {"type": "AddColonyRewardVedio2019", "CBRewardedVedioScriptRef": "WatchVideo",
             "AppIDAddcolony": {"setting": "ads.adcolony.app_id"},
             "ZoneID1": {"setting": "ads.adcolony.rewarded_zone"}},
            {"type": "ChartboostRewadedVedio2019"},
            {"type": "Button", "onClick": [{"target": "WatchVideo",
              "component": "VantorRewardedVedio2019", "handler": "VantorRewardedVedioOnly"}]}]})";
        // Each label begins with its own comma because the button object comes before it. The text
        // "-" marks a label that no link has written to yet.
        if (labels)
            for (const char* l :
                 {"StatusVantor", "StatusApLovin", "StatusAddColony", "StatusChartboost"})
                s += std::string(R"(, {"name": ")") + l +
                     R"(", "components": [{"type": "Text", "text": "-"}]})";
        return s + "]}";
    }
    void SetUp() override {
        scene("First", "{\"objects\": [" + managerObject() + "]}");
        scene("Level", chainScene());
    }
    // First scene for the set-up, then the level with the button; `failing` networks fill no
    // load.
    void startChain(std::vector<std::string> failing = {}) {
        // These entries go into the settings map before the engine starts. A test that changes a
        // network's behaviour once the chain is running calls set() instead.
        for (const auto& n : failing)
            settings["ads." + n + ".fail_loads"] = "true";
        start("First");
        frames(2);
        go("Level");
        frames(3);
    }
    VantorRewardedVedio2019& vantor() { return on<VantorRewardedVedio2019>("WatchVideo"); }
    // The click only starts the chain; the frames after it let the video play and its events
    // arrive. A test that needs the ad still on screen clicks the button itself and runs no
    // frames.
    void press() {
        on<eng::Button>("WatchVideo").click();
        frames(3);
    }
    int coins() { return engine->store().getInt("coins"); }
};

// Each row takes one more network out of the chain. With failing = 1 the vendor has no video, so
// AppLovin plays it and its label reports the reward, while the balance goes from 0 to 100
// whichever network played.
TEST_F(RewardedChain, FallsBackThroughTheNetworksInOrder) {
    struct Case {
        size_t failing;  // how many of the chain's networks have nothing
        const char* label;
        const char* text;
    };
    const Case cases[] = {{0, "StatusVantor", "User Rewarded"},
                          {1, "StatusApLovin", "User Rewarded"},
                          {2, "StatusAddColony", "User Rewarded"},
                          {3, "StatusChartboost", "Dismiss Vedio"}};  // its last event
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ads.reset();
        engine.reset();
        // The settings map outlives the engine and startChain() only ever writes "true", so the
        // flags are cleared here to keep a row independent of those run before it.
        for (const char* n : kNetworks)
            settings[std::string("ads.") + n + ".fail_loads"] = "false";
        startChain(std::vector<std::string>(kNetworks, kNetworks + c.failing));
        // The zero matters: a reward is credited only to a key that already exists, and an int
        // reward only to an int balance.
        engine->store().setInt("coins", 0);
        press();
        EXPECT_EQ(label(c.label), c.text);
        EXPECT_EQ(coins(), 100);
        EXPECT_EQ(showCount(), 1u);
        // Together with the total of one show, this proves that no other network played anything.
        EXPECT_EQ(shows(kNetworks[c.failing]).size(), 1u);
    }
}

// When no network has a video, the first press shows nothing but asks Chartboost to load one. The
// fill rate is raised just before that press, so its request succeeds and the second press has
// something to show.
TEST_F(RewardedChain, NothingReadyOnlyStartsChartboostCachingAndTheNextPressShows) {
    settings["ads.chartboost.fill_rate"] = "0";
    startChain({"vendor", "applovin", "adcolony"});
    engine->store().setInt("coins", 0);
    set("chartboost", "fill_rate", "1");
    press();
    EXPECT_EQ(showCount(), 0u);
    EXPECT_TRUE(service().chartboost().hasRewardedVideo());
    press();
    EXPECT_EQ(shows("chartboost"), std::vector<std::string>{"Default/rewarded/finished"});
    EXPECT_EQ(coins(), 100);
}

// The vendor reports its content as ready, yet showing it gives no rewarded video. The chain
// decides on readiness alone and doesn't move on. The last check shows that AppLovin did have a
// video waiting, so the lack of a show isn't for want of one.
TEST_F(RewardedChain, ReadyButUnshowableRewardedVideoStopsTheChain) {
    settings["ads.vendor.other_content"] = "rewardedVideo";
    startChain();
    engine->store().setInt("coins", 0);
    press();
    EXPECT_EQ(showCount(), 0u);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(service().appLovin().isIncentInterstitialReady());
}

TEST_F(RewardedChain, IntRewardAddsUpAndSaturates) {
    startChain();
    engine->store().setInt("coins", 0);
    press();
    EXPECT_EQ(coins(), 100);
    press();
    EXPECT_EQ(coins(), 200);
    // 2147483600 + 100 would be 2147483700, past the largest int, so the balance stops at
    // 2147483647 and only 47 of the 100 are added. A plain addition would overflow.
    engine->store().setInt("coins", 2147483600);
    press();
    EXPECT_EQ(coins(), 2147483647);
}

// With the int flag off, the scene's RewardedValueFloat of 5 is paid instead of the 100: 2.5 + 5 =
// 7.5. The balance has to be stored as a float first.
TEST_F(RewardedChain, FloatRewardAddsTheConvertedAmount) {
    startChain();
    vantor().IsRewardedValueInt = false;
    engine->store().setFloat("coins", 2.5f);
    press();
    EXPECT_FLOAT_EQ(engine->store().getFloat("coins"), 7.5f);
}

TEST_F(RewardedChain, RefusedCreditsLeaveTheStoreAloneAndTheLabelSaysSo) {
    // A missing key, or an int reward on a float balance, is never credited, whichever
    // network played the video (Chartboost's later events write its label last).
    const char* const labels[] = {"StatusVantor", "StatusApLovin", "StatusAddColony"};
    for (size_t failing = 0; failing < 3; ++failing) {
        for (bool missing : {true, false}) {
            SCOPED_TRACE(std::string(labels[failing]) + (missing ? ", no key" : ", a float"));
            ads.reset();
            engine.reset();
            for (const char* n : kNetworks)
                settings[std::string("ads.") + n + ".fail_loads"] = "false";
            startChain(std::vector<std::string>(kNetworks, kNetworks + failing));
            // A new engine's store has no "coins" key, so the missing case is made by writing
            // nothing.
            if (!missing) engine->store().setFloat("coins", 2.5f);
            press();
            EXPECT_EQ(label(labels[failing]), "User Not Rewarded");
            // A refused reward must not create the key either, or the next video would find a
            // balance to pay into.
            EXPECT_EQ(engine->store().hasKey("coins"), !missing);
            if (!missing) {
                EXPECT_FLOAT_EQ(engine->store().getFloat("coins"), 2.5f);
            }
            // Both refusals give the same label, so only the log tells which rule stopped the
            // credit.
            EXPECT_TRUE(logHas(missing ? "Reward not credited: no stored \"coins\""
                                       : "Reward not credited: \"coins\" holds a float"));
        }
    }
}

// Both outcomes run on one started chain, and the balance is read once at the end, so neither the
// skipped nor the failed video can have paid.
TEST_F(RewardedChain, SkippedAndFailedShowsCreditNothing) {
    startChain();
    engine->store().setInt("coins", 0);
    set("vendor", "show_outcome", "skipped");
    press();
    EXPECT_EQ(label("StatusVantor"), "User Skiped");
    set("vendor", "show_outcome", "failed");
    press();
    EXPECT_EQ(label("StatusVantor"), "User Failed");
    EXPECT_EQ(coins(), 0);
}

// One event text can hold several markers, and the link acts on just one, chosen by the order of
// its own checks and not by the position in the text. In the first text the reward wins over
// HIDDENREWARDED, so the coins are paid and no new load is requested.
TEST_F(RewardedChain, AppLovinFirstMarkerDecides) {
    startChain({"vendor"});
    engine->store().setInt("coins", 0);
    auto& link = on<AppLovinRewardedVedio2019>("WatchVideo");
    on<eng::Button>("WatchVideo").click();  // AppLovin's video is on screen now
    link.onAppLovinEventReceived("REWARDAPPROVEDINFO|100|coins HIDDENREWARDED");
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(label("StatusApLovin"), "User Rewarded");
    EXPECT_FALSE(service().appLovin().isIncentInterstitialReady());
    frames(1);  // no load was asked for: nothing becomes ready
    EXPECT_FALSE(service().appLovin().isIncentInterstitialReady() && shows("applovin").size() == 0);

    link.onAppLovinEventReceived("LOADREWARDEDFAILED LOADEDREWARDED");
    EXPECT_EQ(label("StatusApLovin"), "User Rewarded");  // LOADEDREWARDED came first
    link.onAppLovinEventReceived("LOADREWARDEDFAILED");
    EXPECT_EQ(label("StatusApLovin"), "LoadFail Add");
    frames(3);
    EXPECT_EQ(coins(), 100);  // the service's own reward text for the same show
}

TEST_F(RewardedChain, AdColonyRewardWithoutSuccessCreditsNothing) {
    startChain({"vendor", "applovin"});
    engine->store().setInt("coins", 0);
    set("adcolony", "reward", "false");
    press();
    EXPECT_EQ(label("StatusAddColony"), "User Not Rewarded");
    EXPECT_EQ(coins(), 0);
    // The tabs and line breaks are part of the match, so "success: False" has to stand on a line
    // of its own in the logged event.
    EXPECT_TRUE(logHas("\n\tsuccess: False\n"));
}

TEST_F(RewardedChain, ManagerAndButtonInOneSceneEachShowTheirOwnAdColonyZone) {
    // Both configure AdColony in the level: each keeps the ad of the zone it requests, so the
    // manager shows interstitials (and pays nothing) and the button its rewarded video.
    std::string level = chainScene();
    // Places the manager first in the objects array, ahead of the button, with the comma that the
    // next element needs.
    level.insert(level.find('[') + 1, managerObject() + ",");
    scene("Level", level);
    startChain({"vendor", "applovin"});
    engine->store().setInt("coins", 0);
    auto& manager = on<game::AddCallManager2019>("AddCallManager2019");
    for (int i = 0; i < 3; ++i) {
        manager.AdColonyVedioOnly();
        frames(3);
    }
    EXPECT_EQ(shows("adcolony"), std::vector<std::string>(3, "zone-inter/interstitial/finished"));
    EXPECT_EQ(coins(), 0);
    // The label still has its starting text, so the button's link didn't react to any of the
    // manager's three interstitials.
    EXPECT_EQ(label("StatusAddColony"), "-");

    press();
    EXPECT_EQ(shows("adcolony").back(), "zone-reward/rewarded/finished");
    EXPECT_EQ(label("StatusAddColony"), "User Rewarded");
    EXPECT_EQ(coins(), 100);
    // an injected reward with no video on screen pays nothing
    inject("adcolony", "reward_granted", {"zone", "true", "coins", "100"});
    frames(1);
    EXPECT_EQ(coins(), 100);
}

// Each network is made to play in turn while it sends its events twice. Only the fail_loads flags
// are rewritten between rounds; duplicate_events stays in the settings map for all four.
TEST_F(RewardedChain, EventsDeliveredTwiceCreditOnce) {
    for (const char* n : kNetworks)
        settings[std::string("ads.") + n + ".duplicate_events"] = "true";
    for (size_t failing = 0; failing < 4; ++failing) {
        SCOPED_TRACE(kNetworks[failing]);
        ads.reset();
        engine.reset();
        for (const char* n : kNetworks)
            settings[std::string("ads.") + n + ".fail_loads"] = "false";
        startChain(std::vector<std::string>(kNetworks, kNetworks + failing));
        engine->store().setInt("coins", 0);
        press();
        EXPECT_EQ(coins(), 100);
    }
}

// Repeated and delayed events are each tried with and without a reload of the level. The store
// outlives the reload, so the balance must read 100 after the first video and 200 after the
// second; a repeat that paid would show up as an extra 100.
TEST_F(RewardedChain, AdColonyPaysOncePerVideoWhateverItsEventsRepeatOrHowLateTheyCome) {
    struct Case {
        const char* setting;
        const char* value;
    };
    const Case cases[] = {{"duplicate_events", "true"}, {"late_events", "0.5"}};
    for (const Case& c : cases) {
        for (bool restart : {false, true}) {
            SCOPED_TRACE(std::string(c.setting) + (restart ? ", level restarted" : ""));
            ads.reset();
            engine.reset();
            settings["ads.adcolony." + std::string(c.setting)] = c.value;
            startChain({"vendor", "applovin"});
            engine->store().setInt("coins", 0);
            press();
            if (restart) go("Level");  // the late copies reach the new scene's button
            frames(90);
            EXPECT_EQ(coins(), 100);
            press();  // the next video pays once too
            frames(90);
            EXPECT_EQ(coins(), 200);
            EXPECT_EQ(shows("adcolony"),
                      std::vector<std::string>(2, "zone-reward/rewarded/finished"));
            // The map outlives the engine, so a setting left in it would mix repeated events into
            // the rounds meant to test only late ones.
            settings.erase("ads.adcolony." + std::string(c.setting));
        }
    }
}

TEST_F(RewardedChain, RewardsAfterTheSceneIsGoneReachNobody) {
    for (const char* n : kNetworks)
        settings[std::string("ads.") + n + ".late_events"] = "1";
    startChain({"vendor", "applovin"});  // AdColony shows
    engine->store().setInt("coins", 0);
    // From here a show stays on screen until finishFullscreen() ends it, which gives the test time
    // to change scene in between.
    service().setShowsEndedByDevice(true);
    on<eng::Button>("WatchVideo").click();
    go("Reward");  // leaves while the ad is on screen
    service().finishFullscreen(eng::ads::Outcome::Finished);
    frames(120);
    EXPECT_EQ(coins(), 0);
    // Proves that a video really was shown, so the balance of 0 comes from the lost receiver and
    // not from an empty chain.
    EXPECT_EQ(shows("adcolony").size(), 1u);
}

TEST_F(RewardedChain, MissingLinksAndLabelsAreSkipped) {
    scene("Level", chainScene(false));
    startChain();
    engine->store().setInt("coins", 0);
    press();
    EXPECT_EQ(coins(), 100);  // a missing label never prevents the reward

    scene("Level", R"({"objects": [{"name": "WatchVideo", "components": [
        {"type": "VantorRewardedVedio2019", "DB_Key": "coins"}]}]})");
    go("Level");
    set("vendor", "fail_loads", "true");
    // Uses up the video already loaded, and with fail_loads on no other can replace it, so the
    // vendor isn't ready when the handler is called below. This direct show isn't the component's
    // own, and the balance stays at 100.
    service().vendor().show(service().vendor().placementContent("rewardedVideo"));
    frames(3);
    vantor().VantorRewardedVedioOnly();  // not ready, and no AppLovin link: nothing
    frames(3);
    EXPECT_EQ(coins(), 100);
}

}  // namespace
