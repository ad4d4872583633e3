#pragma once
// Stands in for the ad networks' own screens: the ad service's banners become strips, and a
// full-screen show becomes an overlay that the device ends itself. An interstitial can be
// closed after a few seconds; a rewarded video counts down to its reward and can be skipped.
#include <optional>

#include "FrameInput.h"
#include "RenderFrame.h"
#include "eng/ads/AdTypes.h"

namespace eng::ads {
class AdService;
}

namespace eng::windowed {

class AdOverlays {
public:
    static constexpr float kInterstitialSeconds = 3;  // until the close button shows
    static constexpr float kRewardedSeconds = 5;      // until the reward is earned

    // Takes over ending the service's full-screen shows; nullptr: a run without ads.
    explicit AdOverlays(ads::AdService* service);

    // A full-screen show is on screen: the game waits behind it.
    bool covering() const;
    // Counts the show on screen down by real time.
    void advance(double seconds);
    // The player's close or skip ends the show with the matching outcome.
    void handle(const FrameInput& input);
    // Adds the banners and the show on screen to the frame.
    void addTo(RenderFrame& frame);

private:
    void follow();  // notices a new show or one that ended elsewhere

    ads::AdService* service_;
    std::optional<ads::ShowInfo> show_;
    float secondsLeft_ = 0;
};

}  // namespace eng::windowed
