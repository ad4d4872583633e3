/*
 * Shows the ad service's banners and full-screen show as overlays on the frame and turns the
 * player's close or skip into an outcome for the service. The show is copied into show_ by follow,
 * which both advance and addTo call; handle acts on that copy, so a close counts only for a show
 * already noticed.
 */
#include "AdOverlays.h"

#include "eng/ads/AdService.h"

namespace eng::windowed {
namespace {

constexpr const char* kFullscreenId = "fullscreen";

const char* networkTitle(ads::Network network) {
    switch (network) {
        case ads::Network::Vendor:
            return "Vendor Ads";
        case ads::Network::Audience:
            return "Audience Network";
        case ads::Network::AdColony:
            return "AdColony";
        case ads::Network::Chartboost:
            return "Chartboost";
        case ads::Network::AppLovin:
            return "AppLovin";
    }
    return "Ad";
}

}  // namespace

AdOverlays::AdOverlays(ads::AdService* service) : service_(service) {
    if (service_) service_->setShowsEndedByDevice(true);
}

void AdOverlays::follow() {
    std::optional<ads::ShowInfo> now = service_ ? service_->currentFullscreen() : std::nullopt;
    // The countdown is set only on the change from no show to a show, so the repeated calls within
    // a frame don't restart it.
    if (now && !show_)
        secondsLeft_ = now->kind == ads::AdKind::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
    show_ = now;
}

bool AdOverlays::covering() const {
    return service_ && service_->fullscreenShowing();
}

void AdOverlays::advance(double seconds) {
    follow();
    if (show_ && seconds > 0) secondsLeft_ -= static_cast<float>(seconds);
}

void AdOverlays::handle(const FrameInput& input) {
    // Without a service show_ stays empty, so this return also guards the use of service_ below.
    if (!show_) return;
    std::optional<ads::Outcome> outcome;
    for (const std::string& id : input.overlaysClosed)
        if (id == kFullscreenId) outcome = ads::Outcome::Finished;
    // Read after the closes, so a frame with both a close and a skip ends as Skipped.
    for (const std::string& id : input.overlaysSkipped)
        if (id == kFullscreenId) outcome = ads::Outcome::Skipped;
    if (!outcome) return;
    service_->finishFullscreen(*outcome);
    show_.reset();
}

void AdOverlays::addTo(RenderFrame& frame) {
    if (!service_) return;
    for (const ads::BannerInfo& b : service_->banners()) {
        if (!b.visible) continue;
        AdOverlay strip;
        // The prefix keeps a placement called "fullscreen" apart from the full-screen overlay's
        // id.
        strip.id = "banner:" + b.placement;
        strip.kind = AdKind::Banner;
        strip.network = networkTitle(b.network);
        strip.message = b.placement;
        strip.banner = b.vertical == ads::VerticalAnchor::Bottom ? BannerPosition::Bottom
                                                                 : BannerPosition::Top;
        frame.overlays.push_back(strip);
    }
    // Asked again here because a show may have begun or ended since advance.
    follow();
    if (!show_) return;
    AdOverlay ad;
    ad.id = kFullscreenId;
    ad.kind = show_->kind == ads::AdKind::Rewarded ? AdKind::Rewarded : AdKind::Interstitial;
    ad.network = networkTitle(show_->network);
    ad.message = show_->kind == ads::AdKind::Rewarded ? "Watch to earn your reward"
                                                      : "A word from our sponsors";
    if (!show_->placement.empty()) ad.message += " (" + show_->placement + ")";
    ad.secondsLeft = secondsLeft_;
    frame.overlays.push_back(ad);
}

}  // namespace eng::windowed
