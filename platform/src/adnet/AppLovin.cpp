/*
 * Plays the part of the AppLovin SDK on top of AdService: the service decides loads and runs
 * full-screen shows, and results go out as text messages to one receiver. Interstitial, rewarded
 * and banner each have a State that goes from Empty to Loading to Ready. It falls back to Empty
 * after a load without a fill and, for the full-screen kinds, once a show has begun. The SDK key
 * has to be set before initializeSdk(), because loads and banners fail until that call has
 * succeeded.
 */
#include "eng/ads/AppLovin.h"

#include "Text.h"
#include "eng/ads/AdService.h"

namespace eng::ads {

namespace {
// AppLovin is always addressed at its default placement.
constexpr const char* kDefaultPlacement = "default";
// Callers pass a State cast to int, so the names must stay in the order of that enum.
const char* stateName(int state) {
    static const char* names[] = {"empty", "loading", "ready"};
    return names[state];
}
}  // namespace

AppLovin::AppLovin(AdService& service) : service_(service) {
    bannerInfo_.network = Network::AppLovin;
    bannerInfo_.placement = "banner";
}

void AppLovin::setSdkKey(const eng::Secret& sdkKey) {
    sdkKey_ = sdkKey;
}

void AppLovin::initializeSdk() {
    // Returning here leaves initialized_ as it was, so setting a key and calling again still
    // works.
    if (sdkKey_.empty()) {
        service_.log("ads: applovin: initialise without an SDK key; the network stays unavailable");
        return;
    }
    initialized_ = true;
}

// The text is copied into the callback, so the caller's string need not outlive the call.
// receiver_ is read when the callback runs, not when send() is called.
void AppLovin::send(const std::string& text) {
    service_.deliver(Network::AppLovin, [this, text] { service_.sendMessage(receiver_, text); });
}

void AppLovin::preloadInterstitial() {
    load(AdKind::Interstitial);
}
void AppLovin::showInterstitial() {
    show(AdKind::Interstitial);
}
void AppLovin::loadRewardedInterstitial() {
    load(AdKind::Rewarded);
}
void AppLovin::showRewardedInterstitial() {
    show(AdKind::Rewarded);
}

// Handles the two full-screen kinds; whatever is not Rewarded is treated as an interstitial. The
// outcome reaches the receiver as a message, since nothing is returned.
void AppLovin::load(AdKind kind) {
    const bool rewarded = kind == AdKind::Rewarded;
    const char* failed = rewarded ? kLoadRewardedFailed : kLoadInterstitialFailed;
    if (!initialized_) {
        service_.log("ads: applovin: load before the SDK is initialised");
        // The failure takes the same route through the scheduler as a real load result.
        service_.schedule(0, [this, failed] { send(failed); });
        return;
    }
    State& slot = rewarded ? rewarded_ : interstitial_;
    // A request while an ad is loading or ready is dropped without a message, so repeated preloads
    // never run two loads for one kind.
    if (slot != State::Empty) return;
    slot = State::Loading;
    auto decision = service_.decideLoad(Network::AppLovin, toString(kind));
    service_.schedule(decision.delay, [this, rewarded, failed, fills = decision.fills] {
        State& loading = rewarded ? rewarded_ : interstitial_;
        // Only a slot that is still waiting takes the result.
        if (loading != State::Loading) return;
        loading = fills ? State::Ready : State::Empty;
        if (fills) {
            send(rewarded ? kLoadedRewarded : kLoadedInterstitial);
        } else {
            send(failed);
        }
    });
}

// Uses up the ready ad of this kind. A show that cannot start is recorded as failed with the
// service, but the receiver gets no message about it.
void AppLovin::show(AdKind kind) {
    const bool rewarded = kind == AdKind::Rewarded;
    ShowInfo info{Network::AppLovin, kDefaultPlacement, kind};
    State& slot = rewarded ? rewarded_ : interstitial_;
    if (slot != State::Ready) {
        service_.recordShow(info, "failed");
        return;
    }
    // The first callback announces the display and returns true, so it never declines the show.
    // The second runs with the result of the show.
    bool begun = service_.beginFullscreen(
        info,
        [this, rewarded] {
            send(rewarded ? kDisplayedRewarded : kDisplayedInterstitial);
            return true;
        },
        [this, rewarded](Outcome, bool reward) {
            // A rewarded ad sends its verdict before the hidden message. An approved reward is one
            // string joined with bars: with an amount of 10 it would end in "|10|coins".
            if (!rewarded) {
                send(kHiddenInterstitial);
                return;
            }
            send(reward
                     ? std::string(kRewardApproved) + "|" + std::to_string(kRewardAmount) + "|coins"
                     : std::string(kRewardRejected));
            send(kHiddenRewarded);
        });
    if (!begun) {
        service_.recordShow(info, "failed");
        return;
    }
    // Emptied only after the show was accepted, so a refused show leaves the ad ready for another
    // try.
    slot = State::Empty;
}

// The position is stored before any check, so a call while the banner is loading or ready still
// moves it. The arguments index the two tables, so Horizontal must count left, center, right and
// Vertical top, center, bottom.
void AppLovin::showBanner(Horizontal horizontal, Vertical vertical) {
    static const HorizontalAnchor kHorizontal[] = {HorizontalAnchor::Left, HorizontalAnchor::Center,
                                                   HorizontalAnchor::Right};
    static const VerticalAnchor kVertical[] = {VerticalAnchor::Top, VerticalAnchor::Center,
                                               VerticalAnchor::Bottom};
    bannerInfo_.horizontal = kHorizontal[static_cast<int>(horizontal)];
    bannerInfo_.vertical = kVertical[static_cast<int>(vertical)];
    ShowInfo info{Network::AppLovin, bannerInfo_.placement, AdKind::Banner};
    if (!initialized_) {
        service_.recordShow(info, "failed");
        service_.schedule(0, [this] { send(kLoadBannerFailed); });
        return;
    }
    // A ready banner needs no new load: the show is recorded, but the loaded and displayed
    // messages are not repeated.
    if (banner_ == State::Ready) {
        service_.recordShow(info, "shown");
        return;
    }
    if (banner_ == State::Loading) return;  // it appears at the new position once loaded
    banner_ = State::Loading;
    auto decision = service_.decideLoad(Network::AppLovin, bannerInfo_.placement);
    // A filled banner becomes visible at once, so its loaded and displayed messages follow each
    // other directly. Without a fill it returns to Empty, and the next showBanner() loads again.
    service_.schedule(decision.delay, [this, info, fills = decision.fills] {
        if (banner_ != State::Loading) return;
        banner_ = fills ? State::Ready : State::Empty;
        bannerInfo_.visible = fills;
        service_.recordShow(info, fills ? "shown" : "failed");
        if (fills) {
            send(kLoadedBanner);
            send(kDisplayedBanner);
        } else {
            send(kLoadBannerFailed);
        }
    });
}

std::optional<BannerInfo> AppLovin::bannerInfo() const {
    // A position chosen while the banner is still loading is not reported until the load has
    // filled.
    if (banner_ != State::Ready) return std::nullopt;
    return bannerInfo_;
}

nlohmann::json AppLovin::dumpJson() const {
    // The dump tells only whether a key is set, not the key itself.
    return {{"initialised", initialized_},
            {"sdk_key_set", !sdkKey_.empty()},
            {"receiver", receiver_},
            {"interstitial", stateName(static_cast<int>(interstitial_))},
            {"rewarded", stateName(static_cast<int>(rewarded_))},
            {"banner",
             {{"state", stateName(static_cast<int>(banner_))},
              {"horizontal", toString(bannerInfo_.horizontal)},
              {"vertical", toString(bannerInfo_.vertical)}}}};
}

// Sends the given text to the receiver as if the network had produced it, without changing any
// load state. The result is an error message, or an empty string when the event was accepted.
std::string AppLovin::inject(const std::string& event, const std::vector<std::string>& args) {
    if (event != "text") return "unknown event; expected text";
    if (args.empty()) return "expected the event text";
    service_.schedule(0, [this, text = joinWords(args)] { send(text); });
    return "";
}

}  // namespace eng::ads
