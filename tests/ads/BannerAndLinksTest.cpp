// Banners (positions, fall-back, orientation check), the promotion button, the link button,
// and credentials kept out of every output.
#include <optional>
#include <set>
#include "AdsSceneFixture.h"

#include "ads/AddCallManager2019.h"
#include "ads/AddNativeShowMy.h"
#include "ads/AdsScript.h"
#include "ads/BannerAddsAll.h"
#include "ads/VantorRewardedVedio2019.h"
#include "eng/ads/AudienceBanner.h"

using game::AddNativeShowMy;
using game::BannerAddsAll;

namespace {

// Both scenes hold the same manager and banner objects, so a difference between them comes from
// which scene is running and not from its content.
class Banners : public AdsSceneFixture {
protected:
    void SetUp() override {
        const std::string banner = R"({"name": "Banner", "components": [
            {"type": "ScreenRect", "relativeWidth": 1, "height": 50},
            {"type": "BannerAddsAll", "FbBannerID": {"setting": "ads.audience.banner_id"},
             "addCall": "AddCallManager2019"}]})";
        scene("First", "{\"objects\": [" + managerObject() + ", " + banner + "]}");
        scene("Level", "{\"objects\": [" + managerObject() + ", " + banner + "]}");
    }
    BannerAddsAll& banner() { return on<BannerAddsAll>("Banner"); }
    // The banner of a network, from the service's list of every banner.
    std::optional<eng::ads::BannerInfo> bannerOf(eng::ads::Network network) {
        // Returns a copy of the first match, so it does not follow later changes: call it again
        // after moving or hiding a banner.
        for (const auto& b : service().banners())
            if (b.network == network) return b;
        return std::nullopt;
    }
    std::string where() {
        // Gives "none" without an Audience banner, the anchor name such as "bottom", or the anchor
        // with its offset cut to a whole number, such as "offset 100".
        auto found = bannerOf(eng::ads::Network::Audience);
        if (!found) return "none";
        eng::ads::BannerInfo i = *found;
        return std::string(eng::ads::toString(i.vertical)) +
               (i.vertical == eng::ads::VerticalAnchor::Offset
                    ? " " + std::to_string(static_cast<int>(i.offset))
                    : "");
    }
};

TEST_F(Banners, LoadsInTheFirstSceneAndCyclesThroughThePositions) {
    start();
    frames(3);
    ASSERT_TRUE(banner().adView);
    EXPECT_TRUE(bannerOf(eng::ads::Network::Audience)->visible);
    EXPECT_EQ(banner().currentAdViewPosition, BannerAddsAll::TOP);
    EXPECT_EQ(banner().currentScreenOrientation, engine->orientation());
    // Loading has already left the position at TOP, so the round starts with BOTTOM and the third
    // call comes back to TOP. Each step checks both the component's own field and the place the
    // service reports.
    const std::vector<std::pair<int, std::string>> expected = {
        {BannerAddsAll::BOTTOM, "bottom"},
        {BannerAddsAll::CUSTOM, "offset 100"},
        {BannerAddsAll::TOP, "top"}};
    for (const auto& [position, place] : expected) {
        banner().ChangePosition();
        EXPECT_EQ(banner().currentAdViewPosition, position);
        EXPECT_EQ(where(), place);
    }
}

TEST_F(Banners, OtherScenesDoNothingAtStart) {
    // Level has build index 2, so neither the banner nor the vendor set-up runs, although the
    // scene holds the same objects as First.
    start("Level");
    frames(3);
    EXPECT_FALSE(banner().adView);
    EXPECT_FALSE(service().vendor().isInitialized());
}

TEST_F(Banners, TheRunsOneBannerShowsInEveryScene) {
    start();
    frames(3);
    // Takes a new dump on each call, so the counts below describe the service after the scene
    // change and not before it.
    auto audience = [&] { return service().dumpJson()["audience"]; };
    // Kept for comparison by identity: each scene has its own BannerAddsAll component, but all of
    // them must end up with this one view.
    auto view = banner().adView;
    banner().ChangePosition();  // bottom
    go("Level");                // the level's manager loads its own interstitial
    EXPECT_EQ(audience()["banners"].size(), 1u);
    // The first scene's manager had loaded an interstitial as well, so a count of one shows that
    // it was not left behind.
    EXPECT_EQ(audience()["interstitials"].size(), 1u);
    EXPECT_EQ(where(), "bottom");
    EXPECT_EQ(banner().adView, view) << "the level's BannerAddsAll reaches the same banner";
    banner().ChangePosition();  // custom
    go("First");                // back to the first scene: the same banner, not a second one
    EXPECT_EQ(audience()["banners"].size(), 1u);
    EXPECT_EQ(banner().adView, view);
    // The position carries over between the components: top to bottom was done in First, bottom to
    // custom in Level, and the component of the reloaded first scene still reads CUSTOM.
    EXPECT_EQ(banner().currentAdViewPosition, BannerAddsAll::CUSTOM);
    EXPECT_EQ(where(), "offset 100");
}

TEST_F(Banners, LeavingTheFirstSceneBeforeTheBannerLoadsStillShowsIt) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the fall-back" : "the banner");
        // The second round needs a new engine, because settings are written out only by start().
        ads.reset();
        engine.reset();
        // Half a second keeps the load pending across the scene change, so its result arrives when
        // the component that asked for it has gone with its scene. The 60 frames below give it
        // time to finish or to fail.
        settings["ads.audience.load_delay"] = "0.5";
        settings["ads.audience.fail_loads"] = fails ? "true" : "false";
        start();
        go("Level");  // PLAY pressed at once
        frames(60);
        auto shown = bannerOf(fails ? eng::ads::Network::AppLovin : eng::ads::Network::Audience);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->visible);
        // The loaded banner at offset 0, the fall-back docked at the top.
        EXPECT_EQ(shown->vertical,
                  fails ? eng::ads::VerticalAnchor::Top : eng::ads::VerticalAnchor::Offset);
        EXPECT_EQ(shown->offset, 0);
    }
}

TEST_F(Banners, FailedLoadFallsBackToAppLovinAtTheTopCentre) {
    settings["ads.audience.fail_loads"] = "true";
    start();
    frames(3);
    // Only the Audience loads fail here, so a banner listed under AppLovin can only be the
    // replacement.
    auto lovin = bannerOf(eng::ads::Network::AppLovin);
    ASSERT_TRUE(lovin);
    EXPECT_EQ(lovin->horizontal, eng::ads::HorizontalAnchor::Center);
    EXPECT_EQ(lovin->vertical, eng::ads::VerticalAnchor::Top);
}

TEST_F(Banners, OrientationCheckOnlyMovesOnARealChange) {
    // Long enough that the load cannot finish during the few frames before the resize.
    settings["ads.audience.load_delay"] = "10";
    start();
    frames(2);
    // Not loaded yet: the recorded orientation is still unknown, so a resize places it again.
    ASSERT_EQ(banner().currentScreenOrientation, eng::ScreenOrientation::Unknown);
    // The recorded value is Unknown, which differs from any real orientation, so the check acts
    // and records the current one while the position stays TOP.
    engine->setScreenSize(1000, 700);
    frames(1);
    EXPECT_EQ(banner().currentScreenOrientation, engine->orientation());
    EXPECT_EQ(banner().currentAdViewPosition, BannerAddsAll::TOP);

    set("audience", "load_delay", "0");
    // The first request still has its long delay, so a new one is made under the changed setting
    // and fills at once.
    banner().LoadBanner();
    frames(3);
    banner().ChangePosition();        // bottom
    // 900 by 700 is wider than tall, just as 1000 by 700 was. The orientation is therefore
    // unchanged and the banner must keep the place that ChangePosition gave it.
    engine->setScreenSize(900, 700);  // same orientation: stays
    frames(1);
    EXPECT_EQ(where(), "bottom");
}

TEST_F(Banners, VendorBannerShowsAndHides) {
    start();
    frames(3);
    banner().ShowVantorBanner();
    frames(2);
    ASSERT_TRUE(bannerOf(eng::ads::Network::Vendor));
    EXPECT_TRUE(bannerOf(eng::ads::Network::Vendor)->visible);
    banner().HideVantorBanner();
    frames(1);
    // Hiding does not remove the banner: it stays in the service's list with visible false, so
    // bannerOf still finds it.
    EXPECT_FALSE(bannerOf(eng::ads::Network::Vendor)->visible);
}

class Links : public AdsSceneFixture {
protected:
    // The sprites and urls arguments are pasted into the scene as they are, so each must be a
    // complete JSON array. The call also starts the engine, so the components can be used as soon
    // as it returns.
    void promo(const std::string& sprites, const std::string& urls, float time) {
        scene("First", R"({"objects": [{"name": "Promo", "components": [{"type": "Image"},
            {"type": "AddNativeShowMy", "sprites": )" +
                           sprites + R"(, "URLs": )" + urls + R"(, "time": )" +
                           std::to_string(time) + R"(}]},
            {"name": "Links", "components": [{"type": "AdsScript"}]}]})");
        start();
    }
    AddNativeShowMy& native() { return on<AddNativeShowMy>("Promo"); }
    std::string picture() { return on<eng::Image>("Promo").sprite; }
};

TEST_F(Links, OnePictureAlwaysOpensTheFirstLink) {
    promo(R"(["promo_a"])", R"([{"setting": "links.promo1"}])", 0.5f);
    for (int i = 0; i < 5; ++i) {
        // Long enough for the 0.5 second timer to fire between presses, so the single picture is
        // picked again and must still give index 0. The opened links add up over the loop, hence
        // five equal entries at the end.
        frames(40);
        EXPECT_EQ(native().rand, 0);
        EXPECT_EQ(picture(), "promo_a");
        native().AddBtnCall();
    }
    EXPECT_EQ(engine->openedUrls(), std::vector<std::string>(5, "https://example.org/one"));
}

TEST_F(Links, PicturesRotateAndTheButtonOpensTheLinkOfThePictureShown) {
    promo(R"(["a", "b"])", R"([{"setting": "links.promo1"}, {"setting": "links.promo2"}])", 0.1f);
    std::set<int> seen;
    // Many short rounds, so that both indices turn up. The picture is compared with the index in
    // each round, which would catch one being updated without the other.
    for (int i = 0; i < 40; ++i) {
        frames(6);
        seen.insert(native().rand);
        ASSERT_EQ(picture(), native().sprites[native().rand]);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
    // The button finds its link through the picture shown, not through rand. A picture that is not
    // in the list has no link, so nothing opens although rand still holds a valid index.
    on<eng::Image>("Promo").sprite = "something else";
    native().AddBtnCall();
    EXPECT_TRUE(engine->openedUrls().empty());
}

TEST_F(Links, TimeOfZeroRunsOnceAndMissingPicturesOrLinksDoNothing) {
    promo(R"(["a", "b", "c"])", R"([])", 0);
    frames(2);
    std::string first = picture();
    EXPECT_FALSE(first.empty());
    native().AddBtnCall();  // no link for the picture shown
    EXPECT_TRUE(engine->openedUrls().empty());
    // Blanking the picture makes another run visible, since a new pick would put a, b or c back.
    on<eng::Image>("Promo").sprite = "";
    frames(120);
    EXPECT_EQ(picture(), "");  // it never ran again

    ads.reset();
    engine.reset();
    // With no pictures the timer has nothing to choose from, so rand keeps its 0 and the button
    // opens nothing.
    promo("[]", "[]", 1);
    frames(120);
    native().AddBtnCall();
    EXPECT_EQ(native().rand, 0);
    EXPECT_TRUE(engine->openedUrls().empty());
}

TEST_F(Links, OnlyHttpLinksAreOpened) {
    promo("[]", "[]", 0);
    auto& links = on<game::AdsScript>("Links");
    links.InsertGameLink("javascript:alert(1)");
    links.InsertGameLink("file:///etc/passwd");
    links.InsertGameLink("https://example.org/game");
    // Comparing the whole list also proves that the javascript and file links before it left no
    // entry.
    EXPECT_EQ(engine->openedUrls(), std::vector<std::string>{"https://example.org/game"});
    EXPECT_TRUE(logHas("Refused to open a link"));
}

TEST_F(Banners, CredentialsNeverReachTheLogOrTheDumps) {
    // Replaces the Level scene from SetUp with one that adds the rewarded video components, so
    // that their state and log lines are searched too.
    scene("Level", "{\"objects\": [" + managerObject() + R"(, {"name": "W", "components": [
        {"type": "VantorRewardedVedio2019", "DB_Key": "coins", "appLovinRewardedVedioScriptRef": "W"},
        {"type": "AppLovinRewardedVedio2019"}]}]})");
    start();
    frames(3);
    go("Level");
    frames(3);
    on<game::AddCallManager2019>("AddCallManager2019").ShowAllAddsMediation();
    set("vendor", "fail_loads", "true");
    frames(3);
    on<game::VantorRewardedVedio2019>("W").VantorRewardedVedioOnly();
    frames(3);
    // Collects all three outputs: the service's dump, the state of every component in the scene
    // and the log of the whole run.
    std::string everything = service().dumpJson().dump();
    for (auto& o : engine->scene().objects()) {
        nlohmann::json entry;
        for (auto& c : o->components())
            c->dumpState(entry);
        everything += entry.dump();
    }
    for (auto& l : log)
        everything += l + "\n";
    // An empty log would pass the search below without proving anything.
    EXPECT_GT(log.size(), 10u);
    EXPECT_EQ(everything.find(kSecret), std::string::npos);
}

TEST_F(Banners, CredentialInASceneFileIsRefusedWithItsPlace) {
    scene("First", R"({"objects": [{"name": "AddCallManager2019", "components": [
        {"type": "AddCallManager2019", "SDK_KEY": "literal-key"}]}]})");
    // start() loads the scene itself, so the error comes out of that call. The message has to name
    // the field, so the author can find it, but must not repeat the value.
    try {
        start();
        FAIL() << "a literal credential loaded";
    } catch (const eng::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("SDK_KEY"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("literal-key"), std::string::npos) << e.what();
    }
}

}  // namespace
