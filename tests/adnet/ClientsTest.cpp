// The five network clients as the game's ad components use them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "eng/ads/AdColony.h"
#include "eng/ads/AppLovin.h"
#include "eng/ads/AudienceBanner.h"
#include "eng/ads/AudienceInterstitial.h"
#include "eng/ads/AudienceNetwork.h"
#include "eng/ads/AudienceRewardedVideo.h"
#include "eng/ads/Chartboost.h"
#include "eng/ads/VendorAds.h"

using namespace eng::ads;
using Result = VendorAds::ShowResult;
using Content = VendorAds::ContentKind;

// ---- engine vendor ----

TEST_F(AdsFixture, VendorPlacementsBecomeReadyAfterInitialiseAndAgainAfterAShow) {
    // The settings fix what the placements will hold: a fill rate of 1 fills them, and
    // other_content marks the placement "video" as Content::Other. That lets the test tell being
    // ready apart from having an ad that can be shown.
    auto& ads = makeService({{"vendor.fill_rate", "1"}, {"vendor.other_content", "video"}});
    VendorAds& vendor = ads.vendor();
    EXPECT_FALSE(vendor.isReady("rewardedVideo"));
    EXPECT_EQ(vendor.placementContent("rewardedVideo").kind, Content::Missing);
    vendor.initialize("", false);  // no game id: nothing
    run(1);
    EXPECT_FALSE(vendor.isInitialized());

    vendor.initialize("game", true);
    EXPECT_FALSE(vendor.isReady("rewardedVideo"));
    run(0.5);
    EXPECT_TRUE(vendor.isReady("rewardedVideo"));
    EXPECT_EQ(vendor.placementContent("rewardedVideo").kind, Content::ShowableAd);
    EXPECT_TRUE(vendor.isReady("video"));
    EXPECT_EQ(vendor.placementContent("video").kind, Content::Other);
    EXPECT_EQ(vendor.placementContent("nope").kind, Content::Missing);

    std::vector<Result> results;
    // The handler lives as long as the returned Subscription, so the token has to be kept in a
    // named variable. It is declared after results and therefore destroyed first, which leaves no
    // handler holding a reference to a dead vector.
    Subscription finish = vendor.show(vendor.placementContent("rewardedVideo"),
                                      [&](Result r) { results.push_back(r); });
    // The show takes the content at the call, before any result arrives. The refill then counts
    // from the finish: the update of 0.1 delivers Finished, 0.4 later the placement is still
    // empty, and the next 0.1 completes the same half second that the first fill took.
    EXPECT_FALSE(vendor.isReady("rewardedVideo"));
    ads.update(0.1);
    EXPECT_EQ(results, (std::vector<Result>{Result::Finished}));
    run(0.4);
    EXPECT_FALSE(vendor.isReady("rewardedVideo"));
    run(0.1);
    EXPECT_TRUE(vendor.isReady("rewardedVideo"));
}

// Finished means that the player has earned the reward, so it needs both the outcome "finished"
// and reward "true". A finished show without reward, like a skipped or closed one, comes back as
// Skipped, while a failed show stays Failed even with the reward set to true.
TEST_F(AdsFixture, VendorShowResultsFollowOutcomeAndReward) {
    struct Case {
        const char* outcome;
        const char* reward;
        Result expected;
    };
    for (const Case& c :
         {Case{"finished", "true", Result::Finished}, Case{"finished", "false", Result::Skipped},
          Case{"skipped", "true", Result::Skipped}, Case{"closed", "true", Result::Skipped},
          Case{"failed", "true", Result::Failed}}) {
        // The cases share one test body, so the trace names the one that broke, for example
        // "finished reward false".
        SCOPED_TRACE(std::string(c.outcome) + " reward " + c.reward);
        auto& ads = makeService({{"vendor.fill_rate", "1"},
                                 {"vendor.show_outcome", c.outcome},
                                 {"vendor.reward", c.reward}});
        ads.vendor().initialize("game", false);
        run(1);
        std::vector<Result> results;
        Subscription finish = ads.vendor().show(ads.vendor().placementContent("rewardedVideo"),
                                                [&](Result r) { results.push_back(r); });
        run(1);
        EXPECT_EQ(results, (std::vector<Result>{c.expected}));
    }
}

TEST_F(AdsFixture, VendorContentThatCannotBeShownFailsAtTheNextUpdate) {
    auto& ads = makeService({{"vendor.fill_rate", "1"}, {"vendor.other_content", "video"}});
    VendorAds& vendor = ads.vendor();
    vendor.initialize("game", false);
    run(1);
    std::vector<Result> results;
    // The two shows fail for different reasons. The first placement exists and is ready, but its
    // content is Other; the second content is built by hand and claims to be showable, but its
    // placement is unknown. The kind a caller passes in is therefore not enough to start a show.
    Subscription a =
        vendor.show(vendor.placementContent("video"), [&](Result r) { results.push_back(r); });
    Subscription b = vendor.show(VendorAds::PlacementContent{"nope", Content::ShowableAd},
                                 [&](Result r) { results.push_back(r); });
    // The failure is not reported from inside show(), so the caller has its token stored before
    // its handler can run. An update of zero seconds is enough to deliver it, because the result
    // waits for the next update and not for time to pass.
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(ads.fullscreenShowing());
    ads.update(0);
    EXPECT_EQ(results, (std::vector<Result>{Result::Failed, Result::Failed}));
    EXPECT_TRUE(vendor.isReady("video"));  // nothing was used up
    // Refused attempts are recorded as well, so the dump lists both even though nothing appeared
    // on screen.
    EXPECT_EQ(ads.dumpJson()["vendor"]["shows"].size(), 2u);
}

TEST_F(AdsFixture, VendorFinishHandlerOfADestroyedComponentIsNotCalled) {
    auto& ads = makeService({{"vendor.fill_rate", "1"}});
    ads.vendor().initialize("game", false);
    run(1);
    // The token sits in the same object that the handler writes to, so destroying the component
    // ends the subscription along with the counter. The raw pointer in the handler depends on
    // this: a token kept elsewhere could outlive the component and let the handler write to freed
    // memory.
    struct Component {
        int finished = 0;
        Subscription finish;
    };
    auto component = std::make_unique<Component>();
    Component* raw = component.get();
    component->finish = ads.vendor().show(ads.vendor().placementContent("rewardedVideo"),
                                          [raw](Result) { ++raw->finished; });
    component.reset();  // the scene goes before the show ends
    run(1);
    EXPECT_EQ(ads.injectEvent("vendor", "finished", {"rewardedVideo"}), "");
    run(1);  // nobody left to call; no crash
    // The show runs to its end without a listener, and its outcome is still recorded.
    EXPECT_EQ(ads.dumpJson()["vendor"]["shows"][0]["outcome"], "finished");
}

TEST_F(AdsFixture, VendorBannerAppearsOnceLoadedAndHides) {
    auto& ads = makeService({{"vendor.fill_rate", "1"}});
    ads.vendor().showBanner("banner");  // before initialise: nothing
    EXPECT_TRUE(ads.banners().empty());
    ads.vendor().initialize("game", false);
    ads.vendor().showBanner("banner");
    // After initialise the call creates the banner entry at once, but it stays invisible until the
    // load completes. Once loaded, hiding and showing take effect immediately, which is why no
    // run() stands between the later calls and their checks.
    ASSERT_EQ(ads.banners().size(), 1u);
    EXPECT_FALSE(ads.banners()[0].visible);
    run(1);
    EXPECT_TRUE(ads.banners()[0].visible);
    ads.vendor().hideBanner();
    EXPECT_FALSE(ads.banners()[0].visible);
    ads.vendor().showBanner("banner");
    EXPECT_TRUE(ads.banners()[0].visible);
    // Three calls to showBanner were made, and the one before initialise left no record, so two
    // remain.
    EXPECT_EQ(ads.dumpJson()["vendor"]["shows"].size(), 2u);
}

// ---- Audience Network ----

namespace {

// The interstitial part of the mediation manager: log lines, flags and tokens per object.
struct FbManager {
    AudienceNetwork& network;
    std::shared_ptr<AudienceInterstitial> interstitialAd;
    bool isLoaded = false;
    // Tells a normal close from an activity that is destroyed without one. A load event sets it
    // back to false, so after a show it reflects whichever of the two events, close of the old ad
    // or load of the next, came last.
    bool didClose = false;
    std::vector<std::string> lines;
    // Tokens pile up over successive ads and are not cleared on a new load, because the ad on
    // screen must still reach its handlers after interstitialAd points to the next one. As the
    // last member they are destroyed first, before the lines and flags that the handlers write to.
    std::vector<Subscription> tokens;

    explicit FbManager(AudienceNetwork& n) : network(n) {}
    // Replaces the current ad with a new one and subscribes before calling load(), so that no
    // event can be missed. The handlers capture this, so the manager must stay at its address
    // while it holds their tokens.
    void loadInterstitial() {
        interstitialAd = network.createInterstitial("fb-inter");
        // The close handler needs the ad it was registered on. By the time a shown ad closes,
        // interstitialAd already holds its successor, and going through the member would dispose
        // the wrong object.
        AudienceInterstitial* ad = interstitialAd.get();
        tokens.push_back(ad->onLoaded([this] {
            lines.push_back("loaded");
            isLoaded = true;
            didClose = false;
        }));
        tokens.push_back(
            ad->onFailed([this](const std::string& e) { lines.push_back("failed " + e); }));
        tokens.push_back(ad->onImpression([this] { lines.push_back("impression"); }));
        tokens.push_back(ad->onClosed([this, ad] {
            lines.push_back("closed");
            didClose = true;
            ad->dispose();
        }));
        tokens.push_back(ad->onActivityDestroyed([this] {
            if (!didClose) lines.push_back("destroyed without close");
        }));
        ad->load();
    }
    void show() {
        if (!isLoaded) return;
        // The order matters: show() must reach the loaded ad before loadInterstitial() swaps the
        // pointer. Clearing isLoaded then blocks further shows until the new ad reports its own
        // load.
        interstitialAd->show();
        loadInterstitial();  // the old object is dropped while on screen
        isLoaded = false;
    }
};

}  // namespace

TEST_F(AdsFixture, AudienceInterstitialShownWhileTheNextLoadsThenClosesAndIsDisposed) {
    auto& ads = makeService({{"audience.fill_rate", "1"}});
    FbManager manager(ads.audience());
    manager.loadInterstitial();
    run(1);
    EXPECT_EQ(manager.lines, (std::vector<std::string>{"loaded"}));
    manager.show();
    manager.show();  // at once again: not loaded, skipped
    run(1);
    EXPECT_EQ(manager.lines,
              (std::vector<std::string>{"loaded", "impression", "closed", "loaded"}));
    EXPECT_TRUE(manager.didClose == false);  // the new object's load reset it
    auto dump = ads.dumpJson()["audience"];
    // Two ads were created, one by the first load and one by show(). The close handler disposed
    // the first, so the entry left is the one that was loaded during the show.
    ASSERT_EQ(dump["interstitials"].size(), 1u);  // the shown one was disposed
    EXPECT_EQ(dump["interstitials"][0]["state"], "loaded");
    EXPECT_EQ(dump["shows"][0]["outcome"], "finished");
}

TEST_F(AdsFixture, AudienceFailuresOfLoadAndShow) {
    auto& ads = makeService({{"audience.fill_rate", "0"}});
    FbManager manager(ads.audience());
    manager.loadInterstitial();
    run(1);
    EXPECT_EQ(manager.lines, (std::vector<std::string>{"failed No fill"}));
    EXPECT_FALSE(manager.interstitialAd->show());

    // The settings change on the running service and apply to the next ad: this one fills, but its
    // show fails. The impression is still reported, no close follows, and didClose is still false
    // when the activity goes, which produces the line "destroyed without close".
    ads.applySetting("audience", "fill_rate", "1");
    ads.applySetting("audience", "show_outcome", "failed");
    manager.lines.clear();
    manager.loadInterstitial();
    run(1);
    manager.show();
    run(1);
    EXPECT_EQ(manager.lines, (std::vector<std::string>{"loaded", "impression",
                                                       "destroyed without close", "loaded"}));
}

TEST_F(AdsFixture, AudienceEventsOfADisposedObjectAreDropped) {
    auto& ads = makeService({{"audience.fill_rate", "1"}, {"audience.late_events", "1"}});
    auto ad = ads.audience().createInterstitial("p");
    int loaded = 0;
    Subscription token = ad->onLoaded([&] { ++loaded; });
    ad->load();
    run(0.6);
    EXPECT_EQ(loaded, 1);
    // The first load event has arrived by now, and late_events has a second copy on its way.
    // Disposing in between must stop that copy although the token is still held, so the counter
    // stays at 1.
    ad->dispose();
    EXPECT_FALSE(ad->show());
    run(2);  // the late copy finds the object disposed
    EXPECT_EQ(loaded, 1);
    auto video = ads.audience().createRewardedVideo("YOUR_PLACEMENT_ID");
    EXPECT_EQ(video->placement(), "YOUR_PLACEMENT_ID");
    EXPECT_EQ(ads.dumpJson()["audience"]["rewarded_videos"][0], "YOUR_PLACEMENT_ID");
}

TEST_F(AdsFixture, AudienceBannerLoadsOrFailsAndReportsItsImpressionOnce) {
    auto& ads = makeService({{"audience.fill_rate", "1"}});
    std::vector<std::string> events;
    auto view = ads.audience().createBanner("fb-banner");
    Subscription l = view->onLoaded([&] { events.push_back("loaded"); });
    Subscription f = view->onFailed([&](const std::string& e) { events.push_back("failed " + e); });
    Subscription i = view->onImpression([&] { events.push_back("impression"); });
    view->load();
    run(1);
    // The banner can be placed by a number or by a dock position. Showing it both ways moves the
    // same view, and the impression must still be counted once.
    EXPECT_TRUE(view->show(0.0));
    EXPECT_TRUE(view->show(AudienceBanner::Dock::Top));
    run(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression"}));

    // The fill rate is still 1 here, so fail_loads takes precedence over it. The first banner's
    // handlers are separate from the second's, and the failure arrives through f2.
    ads.applySetting("audience", "fail_loads", "true");
    auto other = ads.audience().createBanner("fb-banner-2");
    Subscription f2 =
        other->onFailed([&](const std::string& e) { events.push_back("failed " + e); });
    other->load();
    run(1);
    EXPECT_EQ(events.back(), "failed No fill");
    EXPECT_FALSE(other->show(0.0));
}

// ---- AdColony ----

namespace {

// An AdColony component of a scene: handlers kept with their tokens.
struct ColonyComponent {
    std::vector<std::string> lines;
    AdColony::AdHandle ad;
    // Declared last so that the subscriptions end before lines and ad are destroyed. The handlers
    // capture this, so the component must not be moved after construction.
    std::vector<Subscription> tokens;

    ColonyComponent(AdColony& colony, const std::string& zone, bool popups) {
        // The request is made from the completion handler, since a zone cannot be requested before
        // configuration. The zone is captured by value because the constructor's argument may be
        // gone when the handler runs. An empty zone list means that nothing was configured, and no
        // request follows.
        tokens.push_back(colony.onConfigurationCompleted(
            [&colony, zone, popups, this](const std::vector<std::string>& zones) {
                lines.push_back("configured " + std::to_string(zones.size()));
                if (!zones.empty())
                    colony.requestInterstitial(zone, AdColony::AdOptions{popups, popups});
            }));
        // Deliveries go to every subscriber of the client, whatever zone was asked for, so a
        // component also receives ads that another one requested. A later delivery replaces the
        // handle held here.
        tokens.push_back(colony.onInterstitialDelivered([this](AdColony::AdHandle a) {
            lines.push_back("delivered");
            ad = a;
        }));
        tokens.push_back(colony.onRequestFailed(
            [this](const std::string& z) { lines.push_back("request failed " + z); }));
        tokens.push_back(
            colony.onOpened([this](AdColony::AdHandle) { lines.push_back("opened"); }));
        tokens.push_back(colony.onClosed([this](AdColony::AdHandle a) {
            lines.push_back(std::string("closed expired ") + (a->expired() ? "True" : "False"));
        }));
        tokens.push_back(colony.onExpiring([this](AdColony::AdHandle) {
            lines.push_back("expiring");
            ad.reset();
        }));
        tokens.push_back(colony.onRewardGranted(
            [this](const std::string& z, bool success, const std::string& name, int amount) {
                lines.push_back("reward " + z + " " + (success ? "True" : "False") + " " + name +
                                " " + std::to_string(amount));
            }));
    }
};

}  // namespace

TEST_F(AdsFixture, AdColonyConfigureRequestDeliverShowAndReward) {
    auto& ads = makeService({{"adcolony.fill_rate", "1"}});
    AdColony& colony = ads.adColony();
    ColonyComponent component(colony, "zone1", true);
    colony.configure("app", {}, {"zone1"});
    run(1);
    EXPECT_EQ(component.lines, (std::vector<std::string>{"configured 1", "delivered"}));
    ASSERT_TRUE(component.ad);
    // Keeps its own handle to the ad being shown, because the request below delivers another one,
    // which overwrites component.ad. The old handle is needed again further down.
    AdColony::AdHandle shown = component.ad;
    colony.showAd(shown);
    colony.requestInterstitial("zone1", AdColony::AdOptions{true, true});
    run(1);
    EXPECT_EQ(component.lines, (std::vector<std::string>{"configured 1", "delivered", "opened",
                                                         "reward zone1 True coins 100",
                                                         "closed expired False", "delivered"}));

    // The old handle again: it was shown, so AdColony does nothing with it.
    component.lines.clear();
    colony.showAd(shown);
    EXPECT_FALSE(ads.fullscreenShowing());
    run(1);
    EXPECT_TRUE(component.lines.empty());
    EXPECT_EQ(ads.dumpJson()["adcolony"]["shows"][1]["outcome"], "failed");

    EXPECT_EQ(ads.injectEvent("adcolony", "expiring", {}), "");
    run(0.1);
    EXPECT_EQ(component.lines, (std::vector<std::string>{"expiring"}));
    EXPECT_FALSE(component.ad);
}

TEST_F(AdsFixture, AdColonyRewardFailsWhenNotGrantedAndInterstitialsGrantNothing) {
    auto& ads = makeService({{"adcolony.fill_rate", "1"}, {"adcolony.reward", "false"}});
    AdColony& colony = ads.adColony();
    ColonyComponent rewarded(colony, "zone1", true);
    colony.configure("app", {}, {"zone1"});
    run(1);
    colony.showAd(rewarded.ad);
    run(0.1);
    // The reward comes just before the close. With configured, delivered, opened, reward and
    // closed there are five lines, so size minus two is index 3. A refused reward still carries
    // its name and amount, and only the success flag differs.
    EXPECT_EQ(rewarded.lines.at(rewarded.lines.size() - 2), "reward zone1 False coins 100");

    rewarded.lines.clear();
    colony.requestInterstitial("zone1");  // no pop-ups: an interstitial
    run(1);
    colony.showAd(rewarded.ad);
    run(0.1);
    EXPECT_EQ(rewarded.lines,
              (std::vector<std::string>{"delivered", "opened", "closed expired False"}));
}

TEST_F(AdsFixture, AdColonyUnknownZonesAndEmptyConfigurations) {
    auto& ads = makeService({{"adcolony.fill_rate", "1"}});
    AdColony& colony = ads.adColony();
    ColonyComponent component(colony, "zone1", false);
    // Too early a request is answered by an event, not by an error at the call, and its failure
    // comes ahead of the completion of the configuration that follows.
    colony.requestInterstitial("zone1");  // before configure
    colony.configure("", {}, {"zone1"});  // no app id: completes with no zones, no request
    run(1);
    EXPECT_EQ(component.lines, (std::vector<std::string>{"request failed zone1", "configured 0"}));
    EXPECT_FALSE(colony.isConfigured());
}

TEST_F(AdsFixture, AdColonyKeepsTheZonesOfEveryConfiguration) {
    auto& ads = makeService({{"adcolony.fill_rate", "1"}});
    AdColony& colony = ads.adColony();
    colony.configure("app", {}, {"zone-inter"});   // the interstitial manager
    colony.configure("app", {}, {"zone-reward"});  // the rewarded button after it
    colony.configure("", {}, {});                  // one without an app id changes nothing
    run(1);
    // The components subscribe after the configurations have completed, so neither sees a
    // "configured" line nor makes a request of its own. The two deliveries come from the two
    // explicit requests, and each component hears both.
    ColonyComponent inter(colony, "zone-inter", false), reward(colony, "zone-reward", true);
    colony.requestInterstitial("zone-inter");
    colony.requestInterstitial("zone-reward", AdColony::AdOptions{true, true});
    run(1);
    EXPECT_EQ(inter.lines, (std::vector<std::string>{"delivered", "delivered"}));
    EXPECT_EQ(ads.dumpJson()["adcolony"]["zones"].size(), 2u);
}

TEST_F(AdsFixture, AdColonyHandlersLeaveWithTheirComponent) {
    auto& ads = makeService({{"adcolony.fill_rate", "1"}});
    AdColony& colony = ads.adColony();
    auto sceneOne = std::make_unique<ColonyComponent>(colony, "zone1", false);
    colony.configure("app", {}, {"zone1"});
    run(1);
    EXPECT_EQ(sceneOne->lines.size(), 2u);
    sceneOne.reset();  // the scene is unloaded; AdColony lives on
    ColonyComponent sceneTwo(colony, "zone1", false);
    colony.configure("app", {}, {"zone1"});
    run(1);
    // One delivery shows that the first scene's handler is gone: had it survived, it would have
    // answered the second configuration with a request of its own, and a second "delivered" would
    // appear here.
    EXPECT_EQ(sceneTwo.lines, (std::vector<std::string>{"configured 1", "delivered"}));
}

TEST_F(AdsFixture, AdColonyCountsReadyAdsWithoutKeepingThem) {
    // Every level requests an ad that the player may never see: the client must let go of
    // each one its holder drops, while the zone still counts it as ready.
    auto& ads = makeService({{"adcolony.fill_rate", "1"}});
    AdColony& colony = ads.adColony();
    colony.configure("app", {}, {"zone1"});
    run(1);
    std::vector<AdColony::AdHandle> held;
    Subscription token =
        colony.onInterstitialDelivered([&](AdColony::AdHandle a) { held.push_back(a); });
    for (int i = 0; i < 3; ++i)
        colony.requestInterstitial("zone1");
    run(1);
    ASSERT_EQ(held.size(), 3u);
    EXPECT_TRUE(colony.showAd(held[0]));
    run(1);
    EXPECT_EQ(ads.dumpJson()["adcolony"]["zones"]["zone1"]["ready"], 2);

    // A weak pointer watches the ad without owning it. The erase drops the shown ad and the first
    // unshown one; if the watched ad has expired afterwards, the client held no share in it. The
    // ready count is kept apart from the handles and stays at three delivered minus one shown, 2.
    std::weak_ptr<const AdColonyAd> dropped = held[1];
    held.erase(held.begin(), held.begin() + 2);
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(ads.dumpJson()["adcolony"]["zones"]["zone1"]["ready"], 2);

    // The last one delivered expires: it no longer counts, and it cannot be shown.
    EXPECT_EQ(ads.injectEvent("adcolony", "expiring", {}), "");
    run(0.1);
    EXPECT_EQ(ads.dumpJson()["adcolony"]["zones"]["zone1"]["ready"], 1);
    // After the erase, index 0 is the third ad delivered, the one that has just expired. Holding
    // its handle does not make it showable.
    EXPECT_FALSE(colony.showAd(held[0]));
}

// ---- Chartboost ----

namespace {

struct CbListener {
    std::vector<std::string> lines;
    bool showRewardedVideo = true;
    std::vector<Subscription> tokens;

    explicit CbListener(Chartboost& cb) {
        // Builds a handler that logs its label and the ad kind, as in "cached rewarded". The inner
        // lambda copies the pointer to the label, which is a string literal and so outlives the
        // handler; it does not refer to note itself, which ends with the constructor.
        auto note = [this](const char* what) {
            return [this, what](AdKind kind, const std::string&) {
                lines.push_back(std::string(what) + " " + toString(kind));
            };
        };
        tokens.push_back(cb.onCached(note("cached")));
        tokens.push_back(cb.onDisplayed(note("displayed")));
        tokens.push_back(cb.onClicked(note("clicked")));
        tokens.push_back(cb.onClosed(note("closed")));
        tokens.push_back(cb.onDismissed(note("dismissed")));
        tokens.push_back(
            cb.onFailedToLoad([this](AdKind kind, const std::string&, const std::string& e) {
                lines.push_back(std::string("failed ") + toString(kind) + " " + e);
            }));
        tokens.push_back(
            cb.onRewardedVideoCompleted([this](const std::string& location, int reward) {
                lines.push_back("completed " + location + " " + std::to_string(reward));
            }));
        // This handler returns an answer instead of logging: false stops the show. It reads the
        // flag at the time of each show, so a test can change its mind after subscribing, and
        // kinds other than Rewarded are allowed regardless.
        tokens.push_back(cb.onShouldDisplay([this](AdKind kind, const std::string&) {
            return kind != AdKind::Rewarded || showRewardedVideo;
        }));
    }
};

}  // namespace

TEST_F(AdsFixture, ChartboostNeedsCredentialsThenCachesAndShowsRewardedVideos) {
    auto& ads = makeService({{"chartboost.fill_rate", "1"}});
    Chartboost& cb = ads.chartboost();
    CbListener listener(cb);
    cb.cacheRewardedVideo();
    run(1);
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"failed rewarded Not initialised"}));

    cb.setCredentials("app", eng::Secret("sig"));
    cb.setAutoCacheAds(true);
    cb.cacheRewardedVideo();
    run(1);
    ASSERT_TRUE(cb.hasRewardedVideo());
    listener.lines.clear();
    cb.showRewardedVideo();
    // The cached ad is used up at the call. The one present after the run is a new one from
    // automatic caching, which is why "cached rewarded" comes last, after the dismissal.
    EXPECT_FALSE(cb.hasRewardedVideo());
    run(1);
    EXPECT_EQ(listener.lines, (std::vector<std::string>{
                                  "displayed rewarded", "completed Default 100", "closed rewarded",
                                  "dismissed rewarded", "cached rewarded"}));  // automatic caching
    EXPECT_TRUE(cb.hasRewardedVideo());
}

TEST_F(AdsFixture, ChartboostListenerMayDeclineAndTheAdStaysCached) {
    auto& ads = makeService({{"chartboost.fill_rate", "1"}});
    Chartboost& cb = ads.chartboost();
    CbListener listener(cb);
    cb.setCredentials("app", eng::Secret("sig"));
    cb.cacheRewardedVideo();
    run(1);
    listener.showRewardedVideo = false;
    listener.lines.clear();
    cb.showRewardedVideo();
    run(1);
    EXPECT_TRUE(listener.lines.empty());
    EXPECT_TRUE(cb.hasRewardedVideo());
    EXPECT_FALSE(ads.fullscreenShowing());
    // A declined show raises no event for the listener, so the record in the dump is the place
    // where it can be seen.
    EXPECT_EQ(ads.dumpJson()["chartboost"]["shows"][0]["outcome"], "declined");
}

TEST_F(AdsFixture, ChartboostInterstitialWithoutAutomaticCachingIsCachedOnlyWhenAsked) {
    auto& ads = makeService({{"chartboost.fill_rate", "1"}, {"chartboost.show_outcome", "failed"}});
    Chartboost& cb = ads.chartboost();
    CbListener listener(cb);
    cb.setCredentials("app", eng::Secret("sig"));
    cb.setAutoCacheAds(false);
    cb.cacheInterstitial();
    run(1);
    listener.lines.clear();
    cb.showInterstitial();
    // With a failed show the listener gets displayed and dismissed but no closed. The request made
    // during the show is served after the dismissal and leaves one ad cached; the next show uses
    // that up, and the one after it finds nothing.
    cb.cacheInterstitial();  // the next one, asked right after the show
    run(1);
    EXPECT_EQ(listener.lines,
              (std::vector<std::string>{"displayed interstitial", "dismissed interstitial",
                                        "cached interstitial"}));
    listener.lines.clear();
    cb.showInterstitial();
    run(1);
    cb.showInterstitial();  // nothing cached now
    run(1);
    EXPECT_EQ(listener.lines.back(), "failed interstitial No ad cached");
}

// ---- AppLovin ----

TEST_F(AdsFixture, AppLovinTextsGoToTheReceiverByName) {
    auto& ads = makeService({{"applovin.fill_rate", "1"}});
    AppLovin& lovin = ads.appLovin();
    lovin.setEventReceiver("RewardObject");
    lovin.loadRewardedInterstitial();  // before initialise
    run(0.1);
    EXPECT_EQ(
        messages,
        (std::vector<std::pair<std::string, std::string>>{{"RewardObject", "LOADREWARDEDFAILED"}}));

    lovin.setSdkKey(eng::Secret("key"));
    lovin.initializeSdk();
    lovin.loadRewardedInterstitial();
    // The ignored call leaves no text either: the list below has a single LOADEDREWARDED for the
    // two calls.
    lovin.loadRewardedInterstitial();  // already loading: ignored
    EXPECT_FALSE(lovin.isIncentInterstitialReady());
    run(1);
    EXPECT_TRUE(lovin.isIncentInterstitialReady());
    lovin.showRewardedInterstitial();
    EXPECT_FALSE(lovin.isIncentInterstitialReady());
    run(0.1);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"LOADREWARDEDFAILED", "LOADEDREWARDED", "DISPLAYEDREWARDED",
                                        "REWARDAPPROVEDINFO|100|coins", "HIDDENREWARDED"}));

    // The receiver at the moment of delivery gets it; no receiver or no sink drops it.
    messages.clear();
    // The text is queued while RewardObject is still the receiver, but the name is looked up at
    // the update, so OtherObject gets it. TWO is dropped because the receiver name is empty, and
    // THREE because there is no sink although a receiver is set.
    ads.injectEvent("applovin", "text", {"ONE"});
    lovin.setEventReceiver("OtherObject");
    ads.update(0);
    lovin.setEventReceiver("");
    ads.injectEvent("applovin", "text", {"TWO"});
    ads.update(0);
    ads.setMessageSink(nullptr);
    lovin.setEventReceiver("OtherObject");
    ads.injectEvent("applovin", "text", {"THREE"});
    ads.update(0);
    EXPECT_EQ(messages, (std::vector<std::pair<std::string, std::string>>{{"OtherObject", "ONE"}}));
    EXPECT_NE(log.back().find("dropped"), std::string::npos);
}

TEST_F(AdsFixture, AppLovinInterstitialIsNotPreloadedAgainAfterAShow) {
    auto& ads = makeService({{"applovin.fill_rate", "1"}});
    AppLovin& lovin = ads.appLovin();
    lovin.setSdkKey(eng::Secret("key"));
    lovin.initializeSdk();
    lovin.setEventReceiver("Manager");
    lovin.preloadInterstitial();
    run(1);
    EXPECT_TRUE(lovin.hasPreloadedInterstitial());
    lovin.showInterstitial();
    // This is twice the time that the preload was given, so a new preload would have shown up by
    // now. The next one has to be asked for explicitly.
    run(2);
    EXPECT_FALSE(lovin.hasPreloadedInterstitial());
    EXPECT_EQ(texts(), (std::vector<std::string>{"LOADEDINTER", "DISPLAYEDINTER", "HIDDENINTER"}));
}

TEST(AppLovinTexts, NoTextCarriesAnotherTextsMarker) {
    // The game tells events apart by these substrings, in this order.
    const std::vector<std::string> markers = {"REWARDAPPROVEDINFO", "LOADEDREWARDED",
                                              "LOADREWARDEDFAILED", "HIDDENREWARDED"};
    const std::vector<std::string> texts = {
        AppLovin::kLoadedInterstitial,    AppLovin::kLoadInterstitialFailed,
        AppLovin::kDisplayedInterstitial, AppLovin::kHiddenInterstitial,
        AppLovin::kLoadedRewarded,        AppLovin::kLoadRewardedFailed,
        AppLovin::kDisplayedRewarded,     std::string(AppLovin::kRewardApproved) + "|100|coins",
        AppLovin::kRewardRejected,        AppLovin::kHiddenRewarded,
        AppLovin::kLoadedBanner,          AppLovin::kLoadBannerFailed,
        AppLovin::kDisplayedBanner};
    for (const auto& text : texts) {
        int matches = 0;
        for (const auto& marker : markers) {
            if (text.find(marker) != std::string::npos) {
                ++matches;
                // rfind with position 0 matches just at the start of the text, so a marker that
                // occurs must also be its prefix. The approved reward is tested with its payload,
                // "|100|coins", as the game receives it.
                EXPECT_EQ(text.rfind(marker, 0), 0u) << text;
            }
        }
        // Zero matches are fine, as for interstitial and banner texts. Two would make the event
        // depend on the order in which the game tests its markers.
        EXPECT_LE(matches, 1) << text;
    }
}
