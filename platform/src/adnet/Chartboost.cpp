/*
 * Plays the part of the Chartboost network: ads are cached per kind and location, shown through
 * AdService and reported to registered handlers. slots_ holds the State of each pair of kind and
 * location, and a missing entry counts as Empty. cache() takes a slot to Loading and then to
 * Cached or back to Empty, and show() uses up a cached one. setCredentials() has to succeed first,
 * or cache() reports a failure. Events go out through deliver(), but the should-display handlers
 * are asked directly because their answer is needed on the spot.
 */
#include "eng/ads/Chartboost.h"

#include <algorithm>

#include "Text.h"
#include "eng/ads/AdService.h"

namespace eng::ads {

Chartboost::Chartboost(AdService& service) : service_(service) {}

Subscription Chartboost::onInitialized(std::function<void(bool)> handler) {
    return initializedHandlers_.add(std::move(handler));
}
Subscription Chartboost::onCached(AdHandler handler) {
    return cached_.add(std::move(handler));
}
Subscription Chartboost::onFailedToLoad(
    std::function<void(AdKind, const std::string&, const std::string&)> handler) {
    return failedToLoad_.add(std::move(handler));
}
Subscription Chartboost::onDisplayed(AdHandler handler) {
    return displayed_.add(std::move(handler));
}
Subscription Chartboost::onClicked(AdHandler handler) {
    return clicked_.add(std::move(handler));
}
Subscription Chartboost::onDismissed(AdHandler handler) {
    return dismissed_.add(std::move(handler));
}
Subscription Chartboost::onClosed(AdHandler handler) {
    return closed_.add(std::move(handler));
}
Subscription Chartboost::onRewardedVideoCompleted(
    std::function<void(const std::string&, int)> handler) {
    return rewardedCompleted_.add(std::move(handler));
}
// These handlers return a verdict, and show() goes ahead only if allAgree() accepts it.
Subscription Chartboost::onShouldDisplay(std::function<bool(AdKind, const std::string&)> handler) {
    return shouldDisplay_.add(std::move(handler));
}

// The queued callback holds a plain this pointer, so the Chartboost object must outlive everything
// it has handed to the service.
void Chartboost::deliver(std::function<void(Chartboost&)> emission) {
    service_.deliver(Network::Chartboost,
                     [this, emission = std::move(emission)] { emission(*this); });
}

void Chartboost::setCredentials(const std::string& appId, const eng::Secret& appSignature) {
    // Each call decides afresh, so a later call with an empty id or signature switches the network
    // off again.
    initialized_ = !appId.empty() && !appSignature.empty();
    if (!initialized_) service_.log("ads: chartboost: app id or signature missing");
    // The result is captured by value, so handlers hear the outcome of this call even if the
    // credentials are set again before the event goes out.
    service_.schedule(0, [this, success = initialized_] {
        deliver([success](Chartboost& self) { self.initializedHandlers_.emit(success); });
    });
}

void Chartboost::cacheInterstitial(const std::string& location) {
    cache(AdKind::Interstitial, location);
}
bool Chartboost::hasInterstitial(const std::string& location) const {
    return state(AdKind::Interstitial, location) == State::Cached;
}
void Chartboost::showInterstitial(const std::string& location) {
    show(AdKind::Interstitial, location);
}
void Chartboost::cacheRewardedVideo(const std::string& location) {
    cache(AdKind::Rewarded, location);
}
bool Chartboost::hasRewardedVideo(const std::string& location) const {
    return state(AdKind::Rewarded, location) == State::Cached;
}
void Chartboost::showRewardedVideo(const std::string& location) {
    show(AdKind::Rewarded, location);
}

// Looks the slot up with find(), so asking about an unknown location does not create an entry that
// would then appear in the dump.
Chartboost::State Chartboost::state(AdKind kind, const std::string& location) const {
    auto it = slots_.find({kind, location});
    return it == slots_.end() ? State::Empty : it->second;
}

void Chartboost::failToLoad(AdKind kind, const std::string& location, const std::string& error) {
    deliver([kind, location, error](Chartboost& self) {
        self.failedToLoad_.emit(kind, location, error);
    });
}

// Starts a load for one kind at one location, with the result reported by an event. The same
// location can hold an interstitial and a rewarded video independently, since the kind is part of
// the key.
void Chartboost::cache(AdKind kind, const std::string& location) {
    if (!initialized_) {
        service_.schedule(
            0, [this, kind, location] { failToLoad(kind, location, "Not initialised"); });
        return;
    }
    State& slot = slots_[{kind, location}];
    // A slot that is loading or cached ignores the request, and no event is raised for it.
    if (slot != State::Empty) return;
    slot = State::Loading;
    auto decision = service_.decideLoad(Network::Chartboost, location);
    service_.schedule(decision.delay, [this, kind, location, fills = decision.fills] {
        State& loading = slots_[{kind, location}];
        // If inject() has set the slot in the meantime, it is no longer Loading and the late
        // result is dropped.
        if (loading != State::Loading) return;
        loading = fills ? State::Cached : State::Empty;
        if (fills) {
            deliver([kind, location](Chartboost& self) { self.cached_.emit(kind, location); });
        } else {
            failToLoad(kind, location, "No fill");
        }
    });
}

// Shows the cached ad for this kind and location. With nothing cached, the failure is recorded and
// also raised as a failed-to-load event with "No ad cached", although no load took place.
void Chartboost::show(AdKind kind, const std::string& location) {
    ShowInfo info{Network::Chartboost, location, kind};
    // This adds an Empty entry for a location not seen before. The reference is used again after
    // beginFullscreen(), so slots_ must be a container whose references survive insertions, as
    // those of std::map do.
    State& slot = slots_[{kind, location}];
    if (slot != State::Cached) {
        service_.recordShow(info, "failed");
        service_.schedule(0,
                          [this, kind, location] { failToLoad(kind, location, "No ad cached"); });
        return;
    }
    bool begun = service_.beginFullscreen(
        info,
        [this, kind, location] {
            // Returning false calls the show off. By then show() may have emptied the slot, so the
            // ad is put back; the test for Empty leaves alone a slot that a new cache request has
            // already set to Loading.
            if (!shouldDisplay_.allAgree(kind, location)) {
                State& declined = slots_[{kind, location}];
                if (declined == State::Empty) declined = State::Cached;  // kept for later
                return false;
            }
            deliver([kind, location](Chartboost& self) { self.displayed_.emit(kind, location); });
            return true;
        },
        [this, kind, location](Outcome outcome, bool reward) {
            // The events go out in a fixed order: reward, closed, dismissed. A rewarded video that
            // earned its reward raises all three, while a failed show without a reward raises only
            // dismissed.
            if (reward) {
                deliver([location](Chartboost& self) {
                    self.rewardedCompleted_.emit(location, kRewardAmount);
                });
            }
            if (outcome != Outcome::Failed) {
                deliver([kind, location](Chartboost& self) { self.closed_.emit(kind, location); });
            }
            deliver([kind, location](Chartboost& self) { self.dismissed_.emit(kind, location); });
            // Does nothing if a handler or the game has already requested this location, because
            // the slot is then no longer Empty.
            if (autoCache_) cache(kind, location);
        });
    // The slot has not been touched, so the ad stays cached for another attempt.
    if (!begun) {
        service_.recordShow(info, "failed");
        return;
    }
    slot = State::Empty;  // used up: a cache request right after the show loads the next one
}

nlohmann::json Chartboost::dumpJson() const {
    // Indexed by the state's integer value, so the order must match State.
    static const char* names[] = {"empty", "loading", "cached"};
    nlohmann::json dump;
    dump["initialised"] = initialized_;
    dump["autocache"] = autoCache_;
    dump["interstitial"] = nlohmann::json::object();
    dump["rewarded"] = nlohmann::json::object();
    for (const auto& [slot, state] : slots_) {
        // Grouped by kind and then by location. toString() gives "interstitial" or "rewarded"
        // here, the two objects created above.
        dump[toString(slot.first)][slot.second] = names[static_cast<int>(state)];
    }
    return dump;
}

// Arguments are checked before anything is scheduled, so a rejected event has no effect. The
// result is an error message, or an empty string on success.
std::string Chartboost::inject(const std::string& event, const std::vector<std::string>& args) {
    if (event == "rewarded_completed") {
        // Both arguments are optional: none means the default location and kRewardAmount, while
        // "menu" and "5" mean location menu with an amount of 5.
        if (args.size() > 2) return "expected [LOCATION] [AMOUNT]";
        std::string location = args.empty() ? kDefaultLocation : args[0];
        int amount = kRewardAmount;
        if (args.size() == 2) {
            auto value = parseWholeNumber(args[1]);
            if (!value) return "amount must be a whole number, got \"" + args[1] + "\"";
            amount = *value;
        }
        service_.schedule(0, [this, location, amount] {
            deliver([=](Chartboost& self) { self.rewardedCompleted_.emit(location, amount); });
        });
        return "";
    }

    static const std::vector<std::string> kAdEvents = {
        "cached",    "failed_to_load", "displayed",     "clicked",
        "dismissed", "closed",         "should_display"};
    if (std::find(kAdEvents.begin(), kAdEvents.end(), event) == kAdEvents.end()) {
        return "unknown event; expected cached, failed_to_load, displayed, clicked, dismissed, "
               "closed, rewarded_completed or should_display";
    }
    if (args.empty() || args.size() > 2) return "expected interstitial|rewarded [LOCATION]";
    auto kind = parseAdKind(args[0]);
    // A banner parses as a valid kind but has no slot or events in this network, so it is turned
    // away as well.
    if (!kind || *kind == AdKind::Banner) {
        return "kind must be interstitial or rewarded, got \"" + args[0] + "\"";
    }
    std::string location = args.size() == 2 ? args[1] : kDefaultLocation;
    // "should_display" only asks the handlers and logs their answer; nothing is shown. "cached"
    // and "failed_to_load" also set the slot, so that hasInterstitial() and hasRewardedVideo()
    // agree with the event. The other four only call handlers.
    service_.schedule(0, [this, event, k = *kind, location] {
        if (event == "should_display") {
            bool agree = shouldDisplay_.allAgree(k, location);
            service_.log(std::string("ads: chartboost: should display ") + toString(k) + " at " +
                         location + ": " + (agree ? "yes" : "no"));
        } else if (event == "cached") {
            slots_[{k, location}] = State::Cached;
            deliver([k, location](Chartboost& self) { self.cached_.emit(k, location); });
        } else if (event == "failed_to_load") {
            slots_[{k, location}] = State::Empty;
            failToLoad(k, location, "Injected failure");
        } else {
            // The four lists share one type, so a pointer to member selects the list and a single
            // emission serves them all. The last branch can only be "closed", because the name was
            // checked against kAdEvents before.
            HandlerList<void(AdKind, const std::string&)> Chartboost::*list =
                event == "displayed"   ? &Chartboost::displayed_
                : event == "clicked"   ? &Chartboost::clicked_
                : event == "dismissed" ? &Chartboost::dismissed_
                                       : &Chartboost::closed_;
            deliver([list, k, location](Chartboost& self) { (self.*list).emit(k, location); });
        }
    });
    return "";
}

}  // namespace eng::ads
