/*
 * Listens to Chartboost while the component is enabled and turns rewarded-video events into text
 * on its status label. A video is cached at start; a press of ShowCBRewardedVedio shows it and
 * sets awaitingReward_, and the completion event hands that flag to creditAwaitedReward, which
 * clears it and pays.
 */
#include "ads/ChartboostRewadedVedio2019.h"

#include "ads/VantorRewardedVedio2019.h"
#include "eng/AdsSystem.h"
#include "eng/Engine.h"
#include "eng/ads/Chartboost.h"

namespace game {

using eng::ads::AdKind;

void ChartboostRewadedVedio2019::status(const char* text) {
    VantorRewardedVedio2019::writeStatus(engine(), kStatusLabel, text);
}

void ChartboostRewadedVedio2019::onEnabled() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    eng::ads::Chartboost& cb = service->chartboost();
    listeners_.clear();
    // Only rewarded-video events are this link's; the manager's interstitials pass by.
    auto onRewarded = [this](const char* text) {
        // The pointer is kept past this call, which works because each text passed below is a
        // string literal.
        return [this, text](AdKind kind, const std::string&) {
            if (kind == AdKind::Rewarded) status(text);
        };
    };
    listeners_.push_back(cb.onRewardedVideoCompleted([this](const std::string&, int) {
        creditAwaitedReward(*this, awaitingReward_, "Chartboost", kStatusLabel,
                            "Complete Vedio, Reward User Here");
    }));
    listeners_.push_back(
        cb.onFailedToLoad([this](AdKind kind, const std::string&, const std::string&) {
            if (kind == AdKind::Rewarded) status("Failed To Load");
        }));
    listeners_.push_back(cb.onDismissed(onRewarded("Dismiss Vedio")));
    listeners_.push_back(cb.onClosed(onRewarded("Vedio Closed by User")));
    listeners_.push_back(cb.onClicked(onRewarded("User Click Vedio")));
    listeners_.push_back(cb.onDisplayed(onRewarded("Display Vedio")));
    // Anything but a rewarded video is answered yes; for a rewarded one the field is read at each
    // request, so a change takes effect without subscribing again.
    listeners_.push_back(cb.onShouldDisplay([this](AdKind kind, const std::string&) {
        return kind != AdKind::Rewarded || showRewardedVideo;
    }));
}

void ChartboostRewadedVedio2019::onDisabled() {
    listeners_.clear();
}

void ChartboostRewadedVedio2019::onStarted() {
    if (auto* service = eng::AdsSystem::serviceOf(engine()))
        service->chartboost().cacheRewardedVideo();
}

void ChartboostRewadedVedio2019::ShowCBRewardedVedio() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    eng::ads::Chartboost& cb = service->chartboost();
    if (!cb.hasRewardedVideo()) {
        // Nothing to show yet: this press starts the caching, the next one can show it.
        cb.cacheRewardedVideo();
        return;
    }
    cb.showRewardedVideo();
    // Set only when a show was requested, so a press that merely cached leaves a completion event
    // unpaid.
    awaitingReward_ = true;
}

}  // namespace game
