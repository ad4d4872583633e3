// The device's stand-ins for the networks' ad screens, on a real ad service: a full-screen
// show covers the game until the player closes or skips it, and banners become strips.
#include <gtest/gtest.h>

#include "AdOverlays.h"
#include "eng/Settings.h"
#include "eng/ads/AdService.h"
#include "eng/ads/VendorAds.h"

using namespace eng;
using namespace eng::windowed;
using Vendor = ads::VendorAds;

namespace {

// Runs the overlays against a real ad service whose placements have loaded before a test body
// begins. Members are built in the order they are declared, so the settings and random source
// exist before the service that uses them, and the service before the overlays that are given its
// address.
class AdOverlaysTest : public ::testing::Test {
protected:
    AdOverlaysTest() {
        service.applySetting("vendor", "fill_rate", "1");
        service.vendor().initialize("game", true);
        service.update(1);  // every placement has loaded
    }
    // Starts a show of `placement`; its result lands in `result`.
    void show(const std::string& placement) {
        // The result reaches the member through this callback. The tests read it after further
        // service updates, not straight after the overlay's input is handled.
        subscription = service.vendor().show(service.vendor().placementContent(placement),
                                             [this](Vendor::ShowResult r) { result = r; });
    }
    // Rebuilds the shared frame and returns a pointer into its overlay list, so the pointer holds
    // until the next call. Null means that no overlay other than a banner is up.
    const AdOverlay* fullscreen() {
        frame = {};
        overlays.addTo(frame);
        for (const AdOverlay& o : frame.overlays)
            if (o.kind != AdKind::Banner) return &o;
        return nullptr;
    }

    Settings settings;
    Random random{7};
    ads::AdService service{settings, random};
    AdOverlays overlays{&service};
    ads::Subscription subscription;
    std::optional<Vendor::ShowResult> result;
    RenderFrame frame;
};

}  // namespace

TEST_F(AdOverlaysTest, InterstitialCoversTheGameUntilClosedAndThenFinishes) {
    show("video");
    ASSERT_TRUE(overlays.covering());
    const AdOverlay* ad = fullscreen();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->kind, AdKind::Interstitial);
    EXPECT_FLOAT_EQ(ad->secondsLeft, AdOverlays::kInterstitialSeconds);
    overlays.advance(1);
    EXPECT_FLOAT_EQ(fullscreen()->secondsLeft, AdOverlays::kInterstitialSeconds - 1);

    FrameInput in;
    in.overlaysClosed = {"banner:banner"};  // another overlay's close does not end the show
    overlays.handle(in);
    EXPECT_TRUE(overlays.covering());
    // The assignment replaces the banner's id, so this input reports the show's own overlay
    // closed.
    in.overlaysClosed = {fullscreen()->id};
    overlays.handle(in);
    EXPECT_FALSE(overlays.covering());
    EXPECT_EQ(fullscreen(), nullptr);
    service.update(0.1);
    service.update(0.1);
    EXPECT_EQ(result, Vendor::ShowResult::Finished);
}

TEST_F(AdOverlaysTest, RewardedVideoSkippedPartWayEndsAsSkippedAndTheNextShowCountsAfresh) {
    show("rewardedVideo");
    ASSERT_NE(fullscreen(), nullptr);
    EXPECT_EQ(fullscreen()->kind, AdKind::Rewarded);
    // Uses up two seconds, so a countdown carried over into the second show would start below
    // kRewardedSeconds.
    overlays.advance(2);
    FrameInput in;
    in.overlaysSkipped = {fullscreen()->id};
    overlays.handle(in);
    service.update(0.1);
    service.update(0.1);
    EXPECT_EQ(result, Vendor::ShowResult::Skipped);

    service.update(1);  // loaded again
    show("rewardedVideo");
    ASSERT_NE(fullscreen(), nullptr);
    EXPECT_FLOAT_EQ(fullscreen()->secondsLeft, AdOverlays::kRewardedSeconds);
}

TEST_F(AdOverlaysTest, VisibleBannersBecomeStripsAndNoServiceMeansNoAds) {
    service.vendor().showBanner("banner");
    service.update(1);
    overlays.addTo(frame);
    // Stops the test here unless there is exactly one overlay, because the next lines index the
    // first.
    ASSERT_EQ(frame.overlays.size(), 1u);
    EXPECT_EQ(frame.overlays[0].kind, AdKind::Banner);
    EXPECT_EQ(frame.overlays[0].banner, BannerPosition::Bottom);
    EXPECT_FALSE(overlays.covering());

    // With no service, drawing, time and input must still be accepted and leave the frame empty.
    AdOverlays none(nullptr);
    RenderFrame empty;
    none.addTo(empty);
    none.advance(1);
    none.handle({});
    EXPECT_TRUE(empty.overlays.empty());
    EXPECT_FALSE(none.covering());
}
