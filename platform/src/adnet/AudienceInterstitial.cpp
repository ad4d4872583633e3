/*
 * Implements one interstitial of the Audience network, from loading through a full-screen show to
 * its end, with registered handlers told of each step. load() must end with a fill before show()
 * succeeds, and the state then goes from Loaded to Showing to Shown. Scheduled work and show
 * callbacks hold the ad weakly, so it must be owned by a shared_ptr and may vanish while they are
 * pending. Events leave through deliver(), which drops them once the ad is disposed.
 */
#include "eng/ads/AudienceInterstitial.h"

#include "Text.h"
#include "eng/ads/AdService.h"
#include "eng/ads/AudienceNetwork.h"

namespace eng::ads {

AudienceInterstitial::AudienceInterstitial(AudienceNetwork& network, std::string placement)
    : network_(network), placement_(std::move(placement)) {}

Subscription AudienceInterstitial::onLoaded(std::function<void()> handler) {
    return loaded_.add(std::move(handler));
}
Subscription AudienceInterstitial::onFailed(std::function<void(const std::string&)> handler) {
    return failed_.add(std::move(handler));
}
Subscription AudienceInterstitial::onImpression(std::function<void()> handler) {
    return impression_.add(std::move(handler));
}
Subscription AudienceInterstitial::onClicked(std::function<void()> handler) {
    return clicked_.add(std::move(handler));
}
Subscription AudienceInterstitial::onClosed(std::function<void()> handler) {
    return closed_.add(std::move(handler));
}
Subscription AudienceInterstitial::onActivityDestroyed(std::function<void()> handler) {
    return activityDestroyed_.add(std::move(handler));
}

// Whether the ad is disposed is checked when the callback runs, so dispose() also cuts off events
// that were queued before it.
void AudienceInterstitial::deliver(std::function<void(AudienceInterstitial&)> emission) {
    std::weak_ptr<AudienceInterstitial> weak = weak_from_this();
    network_.service_.deliver(Network::Audience, [weak, emission = std::move(emission)] {
        // The lock keeps the object alive while its handlers run (one may dispose it).
        if (auto self = weak.lock(); self && !self->disposed_) emission(*self);
    });
}

void AudienceInterstitial::load() {
    // An ad that failed to load or whose show has ended passes this test, so one object can be
    // loaded and shown repeatedly.
    if (disposed_ || state_ == State::Loading || state_ == State::Loaded ||
        state_ == State::Showing) {
        return;
    }
    state_ = State::Loading;
    auto decision = network_.service_.decideLoad(Network::Audience, placement_);
    std::weak_ptr<AudienceInterstitial> weak = weak_from_this();
    network_.service_.schedule(decision.delay, [weak, fills = decision.fills] {
        auto self = weak.lock();
        // A result that comes after dispose(), or after an injected event has changed the state,
        // is ignored.
        if (!self || self->disposed_ || self->state_ != State::Loading) return;
        self->state_ = fills ? State::Loaded : State::Failed;
        if (fills) {
            self->deliver([](AudienceInterstitial& ad) { ad.loaded_.emit(); });
        } else {
            self->deliver([](AudienceInterstitial& ad) { ad.failed_.emit("No fill"); });
        }
    });
}

bool AudienceInterstitial::show() {
    ShowInfo info{Network::Audience, placement_, AdKind::Interstitial};
    AdService& service = network_.service_;
    // A refused show is recorded with the service but raises no event, so the caller learns of it
    // only from the return value.
    if (disposed_ || state_ != State::Loaded) {
        service.recordShow(info, "failed");
        return false;
    }
    std::weak_ptr<AudienceInterstitial> weak = weak_from_this();
    bool begun = service.beginFullscreen(
        info,
        [weak] {
            // The callback returns true even if the ad is gone, so an interstitial never declines
            // its own start; only the impression event is lost.
            if (auto self = weak.lock()) {
                self->deliver([](AudienceInterstitial& ad) { ad.impression_.emit(); });
            }
            return true;
        },
        [weak](Outcome outcome, bool) {
            auto self = weak.lock();
            if (!self) return;
            // The state is set here and not inside the emission, so it becomes Shown even for a
            // disposed ad that someone still holds, whose events are dropped.
            self->state_ = State::Shown;
            // A failed outcome raises activityDestroyed_ in place of closed_, and every other
            // outcome raises closed_. The reward flag has no meaning for an interstitial and is
            // ignored.
            if (outcome == Outcome::Failed) {
                self->deliver([](AudienceInterstitial& ad) { ad.activityDestroyed_.emit(); });
            } else {
                self->deliver([](AudienceInterstitial& ad) { ad.closed_.emit(); });
            }
        });
    // The state is still Loaded at this point, so the same ad can be tried again later.
    if (!begun) {
        service.recordShow(info, "failed");
        return false;
    }
    // This relies on the end callback running after beginFullscreen() has returned. Otherwise
    // Showing would overwrite Shown, and load() would ignore the ad from then on.
    state_ = State::Showing;
    return true;
}

// Stops the ad's events and releases the network's reference. It does not ask the service to end a
// show that is already running.
void AudienceInterstitial::dispose() {
    if (disposed_) return;
    disposed_ = true;
    auto keep = shared_from_this();  // forget() may drop the network's reference
    network_.forget(this);
}

nlohmann::json AudienceInterstitial::dumpJson() const {
    // Indexed by the state's integer value, so the order must match State.
    static const char* names[] = {"new", "loading", "loaded", "failed", "showing", "shown"};
    return {{"placement", placement_}, {"state", names[static_cast<int>(state_)]}};
}

// The "loaded" and "failed" events also set the state, so show() works after an injected load. The
// others only call handlers: an injected "closed" leaves a showing ad in Showing. The result is an
// error message, or an empty string once the event is scheduled.
std::string AudienceInterstitial::inject(const std::string& event,
                                         const std::vector<std::string>& args) {
    std::function<void(AudienceInterstitial&)> emission;
    if (event == "loaded") {
        emission = [](AudienceInterstitial& ad) {
            ad.state_ = State::Loaded;
            ad.loaded_.emit();
        };
    } else if (event == "failed") {
        // Without arguments a stock error text is used; this is the one event that accepts any.
        std::string error = args.empty() ? "Injected failure" : joinWords(args);
        emission = [error](AudienceInterstitial& ad) {
            ad.state_ = State::Failed;
            ad.failed_.emit(error);
        };
    } else if (event == "impression") {
        emission = [](AudienceInterstitial& ad) { ad.impression_.emit(); };
    } else if (event == "clicked") {
        emission = [](AudienceInterstitial& ad) { ad.clicked_.emit(); };
    } else if (event == "closed") {
        emission = [](AudienceInterstitial& ad) { ad.closed_.emit(); };
    } else if (event == "activity_destroyed") {
        emission = [](AudienceInterstitial& ad) { ad.activityDestroyed_.emit(); };
    } else {
        // The banner events are listed too, because AudienceNetwork::inject() passes every name
        // without the "banner_" prefix to an interstitial.
        return "unknown event; expected loaded, failed, impression, clicked, closed, "
               "activity_destroyed or banner_loaded, banner_failed, banner_impression, "
               "banner_clicked";
    }
    if (event != "failed" && !args.empty()) return "takes no arguments";
    std::weak_ptr<AudienceInterstitial> weak = weak_from_this();
    network_.service_.schedule(0, [weak, emission] {
        if (auto self = weak.lock()) self->deliver(emission);
    });
    return "";
}

}  // namespace eng::ads
