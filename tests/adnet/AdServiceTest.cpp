// The ad service: fill and delays, delivery order and timing, failure injection, settings,
// injected events, the dump, credentials and determinism.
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
#include "eng/ads/Chartboost.h"
#include "eng/ads/VendorAds.h"

using namespace eng::ads;

namespace {

// Records Chartboost's load results as "cached" / "failed:<error>".
struct LoadProbe {
    // Declared before the tokens, so it is destroyed after them: the handlers that write here are
    // gone before the vector is.
    std::vector<std::string> events;
    Subscription cached, failed;
    // Both handlers capture `this`, so a probe must stay where it was built, and it has to exist
    // before the update that delivers the results it should record.
    explicit LoadProbe(Chartboost& cb) {
        cached = cb.onCached([this](AdKind, const std::string&) { events.push_back("cached"); });
        failed = cb.onFailedToLoad([this](AdKind, const std::string&, const std::string& error) {
            events.push_back("failed:" + error);
        });
    }
};

}  // namespace

// Runs one load per row with a delay of 2 seconds and looks just before and just at the due time.
// The third row shows that fail_loads overrules a fill rate of 1 and reports the same error as an
// ordinary lack of fill.
TEST_F(AdsFixture, LoadsFillOrNotAfterTheLoadDelay) {
    struct Case {
        const char* fill;
        const char* failLoads;
        const char* expected;
    };
    for (const Case& c : {Case{"1", "false", "cached"}, Case{"0", "false", "failed:No fill"},
                          Case{"1", "true", "failed:No fill"}}) {
        // Names the row in a failure message, since the three rows share the same expectations
        // below.
        SCOPED_TRACE(std::string("fill ") + c.fill + ", fail_loads " + c.failLoads);
        auto& ads = makeService({{"chartboost.fill_rate", c.fill},
                                 {"chartboost.fail_loads", c.failLoads},
                                 {"chartboost.load_delay", "2"}});
        Chartboost& cb = ads.chartboost();
        cb.setCredentials("app", eng::Secret("sig"));
        LoadProbe probe(cb);
        cb.cacheInterstitial();
        // 1.9 of the 2 seconds have passed, so neither a result nor a ready ad may show yet; the
        // next 0.1 reaches the due time.
        run(1.9);
        EXPECT_TRUE(probe.events.empty());
        EXPECT_FALSE(cb.hasInterstitial());
        run(0.1);
        EXPECT_EQ(probe.events, (std::vector<std::string>{c.expected}));
        EXPECT_EQ(cb.hasInterstitial(), std::string(c.expected) == "cached");
    }
}

// With 400 draws at 0.5 the expected count is 200 with a standard deviation of 10, so the bounds
// 150 and 250 lie five deviations out. A biased or constant source fails, while an ordinary seed
// passes.
TEST_F(AdsFixture, FillRateIsAProbabilityFromTheSeededSource) {
    auto& ads = makeService({{"chartboost.fill_rate", "0.5"}, {"chartboost.load_delay", "0"}});
    Chartboost& cb = ads.chartboost();
    cb.setCredentials("app", eng::Secret("sig"));
    // Automatic requests would add results of their own; with them off, the 400 requests of the
    // loop account for the exact event count below.
    cb.setAutoCacheAds(false);
    LoadProbe probe(cb);
    for (int i = 0; i < 400; ++i) {
        // Each request gets its own location, L0 to L399, so that no request can be taken for a
        // repeat of one already loading or loaded.
        cb.cacheInterstitial("L" + std::to_string(i));
    }
    // The load delay is 0, so all 400 results are due and a single update has to deliver them.
    ads.update(0.1);
    int cached = 0;
    for (const auto& e : probe.events)
        cached += e == "cached";
    EXPECT_EQ(probe.events.size(), 400u);
    EXPECT_GT(cached, 150);
    EXPECT_LT(cached, 250);
}

// Callers may rely on never being called back while they are still inside a request. The delay of
// 0 is the hardest case: the result is due at once and still has to wait for update().
TEST_F(AdsFixture, EventsComeFromUpdateNeverFromTheCallThatAsked) {
    auto& ads = makeService({{"chartboost.fill_rate", "1"}, {"chartboost.load_delay", "0"}});
    Chartboost& cb = ads.chartboost();
    cb.setCredentials("app", eng::Secret("sig"));
    std::vector<std::string> order;
    Subscription cached = cb.onCached([&](AdKind kind, const std::string& location) {
        // Captures `order` by reference, so the vector is declared before the token and outlives
        // the handler.
        order.push_back(std::string(toString(kind)) + "@" + location);
        // Asked from inside a handler: waits for the next update.
        if (location == "A") cb.cacheRewardedVideo("C");
    });
    cb.cacheInterstitial("A");
    cb.cacheInterstitial("B");
    EXPECT_TRUE(order.empty());
    // A step of zero seconds is enough, because delivery depends on update() being called and not
    // on time moving forward.
    ads.update(0);
    // The whole list is compared, so C must be absent: an event queued by a handler is not
    // delivered in the same pass, even with no delay. Otherwise a handler that always asks again
    // could keep one update running forever.
    EXPECT_EQ(order, (std::vector<std::string>{"interstitial@A", "interstitial@B"}));
    ads.update(0);
    EXPECT_EQ(order.back(), "rewarded@C");
}

// Chartboost is asked first but is due at 1 second, AppLovin is asked second and due at 0.5. The
// queue has to sort by due time across networks, not by network or by order of request.
TEST_F(AdsFixture, EarlierDueEventsComeFirstWhateverTheOrderOfTheCalls) {
    auto& ads = makeService({{"chartboost.fill_rate", "1"},
                             {"chartboost.load_delay", "1"},
                             {"applovin.fill_rate", "1"},
                             {"applovin.load_delay", "0.5"}});
    ads.chartboost().setCredentials("app", eng::Secret("sig"));
    std::vector<std::string> order;
    Subscription cached = ads.chartboost().onCached(
        [&](AdKind, const std::string&) { order.push_back("chartboost"); });
    // AppLovin reports through text messages to a named receiver instead of typed callbacks, so
    // its text is written into the same list as Chartboost's entry to make the two comparable.
    ads.setMessageSink([&](const std::string&, const std::string& text) { order.push_back(text); });
    ads.appLovin().setSdkKey(eng::Secret("key"));
    ads.appLovin().initializeSdk();
    ads.appLovin().setEventReceiver("Receiver");
    ads.chartboost().cacheInterstitial();
    ads.appLovin().preloadInterstitial();
    ads.update(5);  // one long frame still delivers by due time
    EXPECT_EQ(order, (std::vector<std::string>{"LOADEDINTER", "chartboost"}));
}

// One request yields the same event twice when duplicate_events is on, which lets game code be
// tried against handlers that must not count a repeat as a second ad.
TEST_F(AdsFixture, DuplicateEventsAreDeliveredTwice) {
    auto& ads =
        makeService({{"chartboost.fill_rate", "1"}, {"chartboost.duplicate_events", "true"}});
    Chartboost& cb = ads.chartboost();
    cb.setCredentials("app", eng::Secret("sig"));
    LoadProbe probe(cb);
    cb.cacheInterstitial();
    run(1);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"cached", "cached"}));
}

// With late_events at 3, an event is delivered once on time and once more 3 seconds later. The
// copy goes to whoever is subscribed when it arrives, not to those subscribed when the ad was
// shown.
TEST_F(AdsFixture, LateEventsReachOnlyHandlersThatStillExist) {
    auto& ads = makeService({{"adcolony.fill_rate", "1"}, {"adcolony.late_events", "3"}});
    AdColony& colony = ads.adColony();
    // A scene component on the heap holding its token; the handler touches its fields.
    struct Component {
        // Comes before the token, so the subscription ends before the counter it feeds is
        // destroyed.
        int rewards = 0;
        Subscription token;
    };
    // Held by pointer so that the test can destroy it between the reward and its late copy.
    auto first = std::make_unique<Component>();
    // The handler keeps this raw pointer, which dangles after the reset below. Only the token's
    // destruction, which removes the handler, keeps the late copy from writing through it.
    Component* firstRaw = first.get();
    first->token = colony.onRewardGranted(
        [firstRaw](const std::string&, bool, const std::string&, int) { ++firstRaw->rewards; });
    colony.configure("app", {}, {"zone"});
    colony.requestInterstitial("zone", AdColony::AdOptions{true, true});
    AdColony::AdHandle ad;
    // The handle arrives through this callback and not from the request, so the subscription must
    // be in place before the run that completes the load.
    Subscription delivered = colony.onInterstitialDelivered([&](AdColony::AdHandle a) { ad = a; });
    run(1);
    // Stops here when no ad came, since the show below needs a valid handle.
    ASSERT_TRUE(ad);
    colony.showAd(ad);
    // Ends the show and delivers its reward on time; the 3 seconds to the late copy count from
    // here.
    ads.update(0.1);
    EXPECT_EQ(first->rewards, 1);

    // The scene changes: the component goes, a new one registers.
    first.reset();
    Component second;
    second.token = colony.onRewardGranted(
        [&](const std::string&, bool, const std::string&, int) { ++second.rewards; });
    // 2.8 seconds after the first delivery the copy is not due yet; 0.3 more makes 3.1 and passes
    // the mark.
    run(2.8);
    EXPECT_EQ(second.rewards, 0);
    run(0.3);
    EXPECT_EQ(second.rewards, 1);  // the late copy of the old show's reward
    // A long further wait shows that the copy is not itself repeated.
    run(10);
    EXPECT_EQ(second.rewards, 1);
}

// Without a device to end it, a show lasts from the call until the next update, which then sends
// its whole sequence of events. A skipped rewarded ad still opens and closes, but its reward is
// rejected.
TEST_F(AdsFixture, HeadlessShowsEndAtTheNextUpdateWithTheConfiguredOutcome) {
    auto& ads = makeService({{"applovin.fill_rate", "1"}, {"applovin.show_outcome", "skipped"}});
    AppLovin& lovin = ads.appLovin();
    lovin.setSdkKey(eng::Secret("key"));
    lovin.initializeSdk();
    lovin.setEventReceiver("Rewarded");
    lovin.loadRewardedInterstitial();
    run(1);
    lovin.showRewardedInterstitial();
    EXPECT_TRUE(ads.fullscreenShowing());
    EXPECT_EQ(ads.currentFullscreen(), (ShowInfo{Network::AppLovin, "default", AdKind::Rewarded}));
    // Drops the messages of the initialisation and the load, so that the comparison covers the
    // show alone.
    messages.clear();
    ads.update(0.1);
    EXPECT_FALSE(ads.fullscreenShowing());
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"DISPLAYEDREWARDED", "REWARDREJECTED", "HIDDENREWARDED"}));
}

// Once the device is in charge, updates no longer close a show: it stays until finishFullscreen()
// gives the outcome. Anything that waits for the end in this mode needs that call.
TEST_F(AdsFixture, AWindowedDeviceEndsTheShowItself) {
    auto& ads = makeService({{"chartboost.fill_rate", "1"}});
    ads.setShowsEndedByDevice(true);
    Chartboost& cb = ads.chartboost();
    cb.setCredentials("app", eng::Secret("sig"));
    std::vector<std::string> events;
    Subscription displayed =
        cb.onDisplayed([&](AdKind, const std::string&) { events.push_back("displayed"); });
    Subscription completed =
        cb.onRewardedVideoCompleted([&](const std::string&, int) { events.push_back("reward"); });
    Subscription dismissed =
        cb.onDismissed([&](AdKind, const std::string&) { events.push_back("dismissed"); });
    cb.cacheRewardedVideo();
    cb.cacheInterstitial();
    run(1);
    cb.showRewardedVideo();
    // Five seconds of updates bring the displayed event but no reward and no dismissal, as nobody
    // has ended the show.
    run(5);
    EXPECT_TRUE(ads.fullscreenShowing());
    EXPECT_EQ(events, (std::vector<std::string>{"displayed"}));

    // A second show while one is on screen is refused.
    cb.showInterstitial();
    // The refusal does not use up the loaded interstitial, which can still be shown later.
    EXPECT_TRUE(cb.hasInterstitial());
    EXPECT_EQ(ads.currentFullscreen()->kind, AdKind::Rewarded);

    // The screen is free as soon as this returns, but the reward and dismissal events are only
    // queued; the list still has one entry until the next update.
    ads.finishFullscreen(Outcome::Finished);
    EXPECT_FALSE(ads.fullscreenShowing());
    EXPECT_EQ(events.size(), 1u);
    ads.update(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "reward", "dismissed"}));
    auto shows = ads.dumpJson()["chartboost"]["shows"];
    // The refused interstitial counts as a show too: it is the second record, with the outcome
    // "failed", after the finished video.
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0]["outcome"], "finished");
    EXPECT_EQ(shows[0]["reward"], true);
    EXPECT_EQ(shows[1]["outcome"], "failed");
}

// The history holds 64 records. One video plus 70 refusals make 71, so the 7 oldest go, among them
// the record of the video still on screen.
TEST_F(AdsFixture, TheDumpKeepsOnlyTheLastShowsEvenPastOneOnScreen) {
    // The game shows ads at every level: a session's whole history would grow without end.
    auto& ads = makeService({{"chartboost.fill_rate", "1"}});
    ads.setShowsEndedByDevice(true);
    Chartboost& cb = ads.chartboost();
    cb.setCredentials("app", eng::Secret("sig"));
    cb.cacheRewardedVideo();
    cb.cacheInterstitial();
    run(1);
    cb.showRewardedVideo();
    run(1);
    ASSERT_TRUE(ads.fullscreenShowing());
    // Refused while the video is on screen, each recorded as failed, pushing its record out.
    for (int i = 0; i < 70; ++i)
        cb.showInterstitial();
    // The video's own record is gone by now, so its outcome must be dropped and not written to
    // whichever record has taken its place.
    ads.finishFullscreen(Outcome::Finished);
    // Leaves time for the next video to load by itself, as the test makes no second cache call
    // before showing one again.
    run(1);

    auto shows = ads.dumpJson()["shows"];
    ASSERT_EQ(shows.size(), 64u);
    // One "finished" here would mean that the end of the video had been written to the record of a
    // refused interstitial.
    for (const auto& show : shows)
        EXPECT_EQ(show["outcome"], "failed");
    // The list under the network is held to the same limit as the common one.
    EXPECT_EQ(ads.dumpJson()["chartboost"]["shows"].size(), 64u);

    // The next show is kept, last, with its outcome.
    cb.showRewardedVideo();
    run(1);
    ads.finishFullscreen(Outcome::Finished);
    run(1);
    // Taken again because the earlier value is a copy made before the last show.
    shows = ads.dumpJson()["shows"];
    ASSERT_EQ(shows.size(), 64u);
    EXPECT_EQ(shows.back()["kind"], "rewarded");
    EXPECT_EQ(shows.back()["outcome"], "finished");
}

// applySetting() returns an empty string when it accepts a value and an explanation when it does
// not. A rejected value must leave the earlier one in force.
TEST_F(AdsFixture, ApplySettingChangesTheServiceOrSaysWhatWasWrong) {
    auto& ads = makeService();
    struct Case {
        const char* network;
        const char* setting;
        const char* value;
        const char* errorPart;  // "" = accepted
    };
    // The rows run in order on one service, so they build on each other: vendor's fill_rate is set
    // to 0.25 and then offered 1.5 and "half", and the check after the loop still finds 0.25.
    // "inf" reads as a number but is no usable delay, and other_content is accepted for vendor but
    // not for applovin.
    const Case cases[] = {
        {"vendor", "fill_rate", "0.25", ""},
        {"vendor", "fill_rate", "1.5", "from 0 to 1"},
        {"vendor", "fill_rate", "half", "from 0 to 1"},
        {"audience", "load_delay", "-1", "seconds"},
        {"audience", "load_delay", "3", ""},
        {"adcolony", "show_outcome", "closed", ""},
        {"adcolony", "show_outcome", "aborted", "finished, skipped, failed or closed"},
        {"chartboost", "reward", "maybe", "true or false"},
        {"chartboost", "duplicate_events", "true", ""},
        {"applovin", "late_events", "2.5", ""},
        {"applovin", "late_events", "inf", "seconds"},
        {"applovin", "other_content", "video", "unknown setting"},
        {"vendor", "other_content", "video, rewardedVideo", ""},
        {"vendor", "volume", "1", "unknown setting \"volume\""},
        {"nosuchnet", "fill_rate", "1", "unknown ad network \"nosuchnet\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + "." + c.setting + "=" + c.value);
        std::string error = ads.applySetting(c.network, c.setting, c.value);
        if (std::string(c.errorPart).empty()) {
            EXPECT_EQ(error, "");
        } else {
            // Looks for a part of the text, so the rest of the message can be reworded without
            // touching the table.
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
    EXPECT_DOUBLE_EQ(ads.settings(Network::Vendor).fillRate, 0.25);
    EXPECT_DOUBLE_EQ(ads.settings(Network::Audience).loadDelay, 3);
    EXPECT_EQ(ads.settings(Network::AdColony).showOutcome, Outcome::Closed);
    EXPECT_TRUE(ads.settings(Network::Chartboost).reward);  // the bad value changed nothing
    EXPECT_TRUE(ads.settings(Network::Chartboost).duplicateEvents);
    EXPECT_DOUBLE_EQ(ads.settings(Network::AppLovin).lateEvents, 2.5);
    // The value is split at the comma and the blank after it is dropped, so "video, rewardedVideo"
    // gives two clean names.
    EXPECT_EQ(ads.settings(Network::Vendor).otherContent,
              (std::vector<std::string>{"video", "rewardedVideo"}));
}

// Settings from a file follow the same rules as applySetting(), except that there is no caller to
// answer: errors are collected, the other values still apply, and the service starts.
TEST_F(AdsFixture, SettingsFileValuesApplyAndBadOnesAreReportedNotFatal) {
    auto& ads = makeService({{"adcolony.fill_rate", "0.3"},
                             {"adcolony.reward", "false"},
                             {"vendor.load_delay", "soon"}});
    EXPECT_DOUBLE_EQ(ads.settings(Network::AdColony).fillRate, 0.3);
    EXPECT_FALSE(ads.settings(Network::AdColony).reward);
    // "soon" is no number, so the delay keeps its default of 0.5 seconds.
    EXPECT_DOUBLE_EQ(ads.settings(Network::Vendor).loadDelay, 0.5);
    ASSERT_EQ(ads.settingErrors().size(), 1u);
    // The message carries the full key with its "ads." prefix, so that the entry can be found in
    // the settings file.
    EXPECT_NE(ads.settingErrors()[0].find("ads.vendor.load_delay"), std::string::npos);
    ASSERT_FALSE(log.empty());  // written when the engine installed its log
    EXPECT_NE(log[0].find("ads.vendor.load_delay"), std::string::npos);
}

// Every row must be refused with a message that tells what was wrong: the network, the event, the
// arguments, or a target that does not exist.
TEST_F(AdsFixture, InjectEventRejectsWhatItCannotSend) {
    auto& ads = makeService();
    struct Case {
        const char* network;
        const char* event;
        std::vector<std::string> args;
        const char* errorPart;
    };
    // Several rows depend on the service being fresh. "no show", "no interstitial", "no banner"
    // and "no ad" come from well-formed requests that have nothing to act on, so creating an ad
    // beforehand would change their result.
    const std::vector<Case> cases = {
        {"othernet", "loaded", {}, "unknown ad network"},
        {"vendor", "finished", {}, "placement"},
        {"vendor", "finished", {"video"}, "no show"},
        {"vendor", "exploded", {"video"}, "unknown event"},
        {"audience", "loaded", {}, "no interstitial"},
        {"audience", "banner_loaded", {}, "no banner"},
        {"adcolony", "reward_granted", {"zone", "yes", "coins", "100"}, "true or false"},
        {"adcolony", "reward_granted", {"zone", "true", "coins", "lots"}, "whole number"},
        {"adcolony", "reward_granted", {"zone"}, "ZONE true|false NAME AMOUNT"},
        {"adcolony", "expiring", {}, "no ad"},
        {"adcolony", "interstitial_delivered", {"zone", "banner"}, "interstitial or rewarded"},
        {"chartboost", "cached", {}, "interstitial|rewarded"},
        {"chartboost", "displayed", {"video"}, "interstitial or rewarded"},
        {"chartboost", "rewarded_completed", {"Default", "x"}, "whole number"},
        {"applovin", "text", {}, "event text"},
        {"applovin", "loaded", {}, "unknown event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + " " + c.event);
        std::string error = ads.injectEvent(c.network, c.event, c.args);
        // An accepted event returns an empty string, in which no errorPart can be found, so a
        // wrongly accepted row fails here as well.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// Injected events take the same road as real ones: they are queued by injectEvent() and reach the
// handlers from update().
TEST_F(AdsFixture, InjectedEventsArriveAtTheNextUpdate) {
    auto& ads = makeService();
    std::vector<std::string> got;
    Subscription reward = ads.adColony().onRewardGranted(
        [&](const std::string& zone, bool success, const std::string& name, int amount) {
            got.push_back(zone + " " + (success ? "true" : "false") + " " + name + " " +
                          std::to_string(amount));
        });
    Subscription completed =
        ads.chartboost().onRewardedVideoCompleted([&](const std::string& location, int amount) {
            got.push_back("cb " + location + " " + std::to_string(amount));
        });
    Subscription custom =
        ads.adColony().onCustomMessage([&](const std::string& type, const std::string& message) {
            got.push_back(type + ": " + message);
        });
    // Text events are addressed to this receiver name, which returns as the first half of the
    // recorded message.
    ads.appLovin().setEventReceiver("Rewarded");
    EXPECT_EQ(ads.injectEvent("adcolony", "reward_granted", {"Z1", "true", "coins", "100"}), "");
    // Left out, the arguments fall back to the location "Default" and the amount 100, as the
    // expected list shows.
    EXPECT_EQ(ads.injectEvent("chartboost", "rewarded_completed", {}), "");
    // The first argument is the type; the remaining words are joined with blanks into one message,
    // here "hello there".
    EXPECT_EQ(ads.injectEvent("adcolony", "custom_message", {"news", "hello", "there"}), "");
    EXPECT_EQ(ads.injectEvent("applovin", "text", {"REWARDAPPROVEDINFO|5|gems"}), "");
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(messages.empty());
    ads.update(0);
    // Events due at the same moment keep the order of injection, also across networks.
    EXPECT_EQ(got, (std::vector<std::string>{"Z1 true coins 100", "cb Default 100",
                                             "news: hello there"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              std::make_pair(std::string("Rewarded"), std::string("REWARDAPPROVEDINFO|5|gems")));
}

// Takes one dump while the loads are pending and one after three shows, to cover the states a
// placement passes through and the way shows are recorded.
TEST_F(AdsFixture, DumpTellsStateAndEveryShowInOrder) {
    auto& ads = makeService({{"vendor.fill_rate", "1"},
                             {"chartboost.fill_rate", "1"},
                             {"audience.fill_rate", "0"},
                             {"vendor.show_outcome", "skipped"}});
    ads.vendor().initialize("game", true);
    ads.chartboost().setCredentials("app", eng::Secret("sig"));
    // Keeps the interstitial from being requested again after its show, so its final state is
    // "empty". Vendor has no such switch here, and its placement is back at "loading".
    ads.chartboost().setAutoCacheAds(false);
    ads.chartboost().cacheInterstitial();
    auto interstitial = ads.audience().createInterstitial("fb-inter");
    interstitial->load();
    // No update has run since the requests, so all of them are still pending.
    nlohmann::json before = ads.dumpJson();
    EXPECT_EQ(before["vendor"]["initialised"], true);
    EXPECT_EQ(before["vendor"]["placements"]["video"], "loading");
    EXPECT_EQ(before["chartboost"]["interstitial"]["Default"], "loading");
    EXPECT_EQ(before["adcolony"]["initialised"], false);
    EXPECT_EQ(before["applovin"]["initialised"], false);

    run(1);
    ads.vendor().show(ads.vendor().placementContent("video"));
    // Ends the vendor show first; with it still on screen, Chartboost's show would be refused.
    ads.update(0.1);
    ads.chartboost().showInterstitial();
    ads.update(0.1);
    // The audience fill rate is 0, so the load has failed and there is nothing to show. The
    // attempt is recorded all the same, with the outcome "failed".
    EXPECT_FALSE(interstitial->show());

    nlohmann::json dump = ads.dumpJson();
    EXPECT_EQ(dump["vendor"]["placements"]["rewardedVideo"], "ready");
    EXPECT_EQ(dump["vendor"]["placements"]["video"], "loading");  // reloading after the show
    // Compares the whole list, so a second record or an additional field fails the test too.
    EXPECT_EQ(
        dump["vendor"]["shows"],
        nlohmann::json::parse(
            R"([{"placement":"video","kind":"interstitial","outcome":"skipped","reward":false}])"));
    EXPECT_EQ(dump["chartboost"]["interstitial"]["Default"], "empty");
    EXPECT_EQ(dump["chartboost"]["shows"][0]["outcome"], "finished");
    EXPECT_EQ(dump["audience"]["interstitials"][0]["state"], "failed");
    EXPECT_EQ(dump["audience"]["shows"][0]["outcome"], "failed");
    EXPECT_EQ(dump["fullscreen"], nullptr);
    EXPECT_EQ(dump["vendor"]["settings"]["show_outcome"], "skipped");
}

// Drives both networks that take a secret through loading, showing, an injected event and a
// changed setting, then searches all text the service has put out. Any new output that carries
// network state should be added to this search.
TEST_F(AdsFixture, CredentialsNeverReachTheLogTheDumpOrAnyText) {
    // This value and the key below occur nowhere else in the test, so finding either in the output
    // means that a credential was written out.
    const std::string signature = "cb-SIGNATURE-4f9a";
    const std::string sdkKey = "al-SDKKEY-77c1";
    auto& ads = makeService({{"chartboost.fill_rate", "1"}, {"applovin.fill_rate", "1"}});
    ads.chartboost().setCredentials("cb-app", eng::Secret(signature));
    ads.appLovin().setSdkKey(eng::Secret(sdkKey));
    ads.appLovin().initializeSdk();
    ads.appLovin().setEventReceiver("Receiver");
    ads.chartboost().cacheRewardedVideo();
    ads.appLovin().loadRewardedInterstitial();
    ads.appLovin().showBanner(AppLovin::Horizontal::Center, AppLovin::Vertical::Top);
    run(1);
    ads.chartboost().showRewardedVideo();
    // Lets the first show end before AppLovin asks for the screen.
    run(0.2);
    ads.appLovin().showRewardedInterstitial();
    run(0.2);
    ads.injectEvent("applovin", "text", {"HIDDENREWARDED"});
    ads.applySetting("applovin", "fill_rate", "0.5");
    run(0.2);

    std::string everything = ads.dumpJson().dump();
    for (const auto& line : log)
        everything += "\n" + line;
    for (const auto& [object, text] : messages)
        everything += "\n" + object + " " + text;
    // Guards against an empty success: with no messages or log lines, the two searches below would
    // pass without having checked much.
    EXPECT_FALSE(messages.empty());
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(everything.find(signature), std::string::npos);
    EXPECT_EQ(everything.find(sdkKey), std::string::npos);
}

// A run must depend on nothing but its seed and its calls. Fill rates of 0.5 make the random
// source matter in every load of three networks, so an unseeded draw or an unstable order would
// show up as differing text.
TEST_F(AdsFixture, TheSameSeedGivesTheSameRun) {
    auto session = [this](uint64_t seed) {
        // The fixture's records outlive a session; left in place, the second run would contain the
        // first one's lines and never match.
        log.clear();
        messages.clear();
        auto& ads = makeService({{"vendor.fill_rate", "0.5"},
                                 {"audience.fill_rate", "0.5"},
                                 {"applovin.fill_rate", "0.5"},
                                 {"vendor.load_delay", "0.3"}},
                                seed);
        ads.vendor().initialize("game", false);
        ads.appLovin().setSdkKey(eng::Secret("key"));
        ads.appLovin().initializeSdk();
        ads.appLovin().setEventReceiver("R");
        // Holds the interstitials until the session's text has been built, so that they are not
        // released while the run is going on.
        std::vector<std::shared_ptr<AudienceInterstitial>> objects;
        for (int frame = 0; frame < 300; ++frame) {
            // Loads come every 10 frames and shows every 7, so over 300 frames, or 30 seconds,
            // shows meet ads that are missing, loading or ready.
            if (frame % 10 == 0) {
                objects.push_back(ads.audience().createInterstitial("p"));
                objects.back()->load();
                ads.appLovin().loadRewardedInterstitial();
            }
            if (frame % 7 == 0) {
                ads.appLovin().showRewardedInterstitial();
                if (ads.vendor().isReady("video")) {
                    ads.vendor().show(ads.vendor().placementContent("video"));
                }
            }
            ads.update(0.1);
        }
        std::string all = ads.dumpJson().dump();
        for (const auto& line : log)
            all += "\n" + line;
        for (const auto& m : messages)
            all += "\n" + m.first + m.second;
        return all;
    };
    std::string first = session(1234);
    EXPECT_EQ(first, session(1234));
    // Shows that the seed is really used: a service that ignored it would pass the comparison
    // above.
    EXPECT_NE(first, session(999));
}

// The game places banners by edge or by offset, depending on the network; banners() gives them all
// in one form, in the order vendor, audience, AppLovin.
TEST_F(AdsFixture, BannersTellWhereTheyAre) {
    auto& ads = makeService(
        {{"vendor.fill_rate", "1"}, {"audience.fill_rate", "1"}, {"applovin.fill_rate", "1"}});
    ads.vendor().initialize("game", false);
    ads.vendor().showBanner("banner");
    auto view = ads.audience().createBanner("fb-banner");
    view->load();
    ads.appLovin().setSdkKey(eng::Secret("key"));
    ads.appLovin().initializeSdk();
    ads.appLovin().showBanner(AppLovin::Horizontal::Center, AppLovin::Vertical::Top);
    // A refused show leaves nothing pending, so show() is called again once the load has finished.
    EXPECT_FALSE(view->show(0.0));  // not loaded yet
    run(1);
    EXPECT_TRUE(view->show(100.0));

    auto banners = ads.banners();
    ASSERT_EQ(banners.size(), 3u);
    EXPECT_EQ(banners[0].network, Network::Vendor);
    EXPECT_TRUE(banners[0].visible);
    EXPECT_EQ(banners[0].vertical, VerticalAnchor::Bottom);
    EXPECT_EQ(banners[1].network, Network::Audience);
    EXPECT_EQ(banners[1].vertical, VerticalAnchor::Offset);
    // The argument of show(100.0) comes back unchanged, and it has a meaning only together with
    // the Offset anchor.
    EXPECT_DOUBLE_EQ(banners[1].offset, 100.0);
    EXPECT_EQ(banners[1].height, 50);
    EXPECT_EQ(banners[2].network, Network::AppLovin);
    EXPECT_EQ(banners[2].horizontal, HorizontalAnchor::Center);
    EXPECT_EQ(banners[2].vertical, VerticalAnchor::Top);

    // The overload taking a dock replaces the offset of the same banner; it does not add a second
    // one.
    view->show(AudienceBanner::Dock::Bottom);
    EXPECT_EQ(ads.banners()[1].vertical, VerticalAnchor::Bottom);
    // Hiding and disposing differ: the hidden vendor banner stays in the list with visible false,
    // while the disposed view leaves it, so three entries become two and AppLovin moves up to
    // index 1.
    ads.vendor().hideBanner();
    view->dispose();
    banners = ads.banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_FALSE(banners[0].visible);
    EXPECT_EQ(banners[1].network, Network::AppLovin);
}
