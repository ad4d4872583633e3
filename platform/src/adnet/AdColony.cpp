/*
 * Plays the part of the AdColony SDK without a network: whether a request fills and how a show
 * ends is decided by AdService. A zone becomes known through configure(); a request then waits out
 * its load delay and yields either an ad handle or a failure event. A handle passed to showAd()
 * goes to the service's one fullscreen slot, whose callbacks come back as opened, reward and
 * closed events. Events reach subscribers through deliver(), so handlers run inside
 * AdService::update(). inject() queues the same events on demand, and dumpJson() reports the
 * counts kept along the way.
 */
#include "eng/ads/AdColony.h"

#include <algorithm>

#include "Text.h"
#include "eng/ads/AdService.h"

namespace eng::ads {

AdColony::AdColony(AdService& service) : service_(service) {}

// Handlers added here and below can get one event more than once, when the network's
// duplicate_events or late_events setting is on.
Subscription AdColony::onConfigurationCompleted(
    std::function<void(const std::vector<std::string>&)> handler) {
    return configurationCompleted_.add(std::move(handler));
}
Subscription AdColony::onInterstitialDelivered(std::function<void(AdHandle)> handler) {
    return delivered_.add(std::move(handler));
}
Subscription AdColony::onRequestFailed(std::function<void(const std::string&)> handler) {
    return requestFailed_.add(std::move(handler));
}
Subscription AdColony::onOpened(std::function<void(AdHandle)> handler) {
    return opened_.add(std::move(handler));
}
Subscription AdColony::onClosed(std::function<void(AdHandle)> handler) {
    return closed_.add(std::move(handler));
}
// Nothing here expires an ad with time; this event comes from inject(), as do the purchase prompt
// and the custom message.
Subscription AdColony::onExpiring(std::function<void(AdHandle)> handler) {
    return expiring_.add(std::move(handler));
}
Subscription AdColony::onInAppPurchasePrompt(std::function<void(const std::string&)> handler) {
    return inAppPurchase_.add(std::move(handler));
}
Subscription AdColony::onRewardGranted(
    std::function<void(const std::string&, bool, const std::string&, int)> handler) {
    return rewardGranted_.add(std::move(handler));
}
Subscription AdColony::onCustomMessage(
    std::function<void(const std::string&, const std::string&)> handler) {
    return customMessage_.add(std::move(handler));
}

void AdColony::deliver(std::function<void(AdColony&)> emission) {
    service_.deliver(Network::AdColony,
                     [this, emission = std::move(emission)] { emission(*this); });
}

// The completion event lists the zones of this call, not all known ones: configuring {"a"} and
// then {"b"} reports {"a"} and {"b"}, while zones_ holds both. An empty app id still completes,
// with an empty list, and leaves an earlier configuration in force.
void AdColony::configure(const std::string& appId, const AppOptions&,
                         const std::vector<std::string>& zoneIds) {
    std::vector<std::string> zones;
    if (appId.empty()) {
        service_.log("ads: adcolony: configure without an app id; no zones");
    } else {
        configured_ = true;
        zones = zoneIds;
        // Every component of a scene configures its own zone: all of them stay known.
        for (const auto& zone : zoneIds)
            if (!knowsZone(zone)) zones_.push_back(zone);
    }
    // Queued rather than delivered directly, because deliver() inside an update emits at once and
    // the handler would run before configure() returned.
    service_.schedule(0, [this, zones] {
        deliver([zones](AdColony& self) { self.configurationCompleted_.emit(zones); });
    });
}

bool AdColony::knowsZone(const std::string& zoneId) const {
    return std::find(zones_.begin(), zones_.end(), zoneId) != zones_.end();
}

void AdColony::requestInterstitial(const std::string& zoneId) {
    requestInterstitial(zoneId, AdOptions{});
}

void AdColony::requestInterstitial(const std::string& zoneId, const AdOptions& options) {
    // A refused request is still answered by a failure event on a later update, and it uses up no
    // random draw.
    if (!configured_ || !knowsZone(zoneId)) {
        service_.log("ads: adcolony: request for zone " + zoneId + " that is not configured");
        service_.schedule(0, [this, zoneId] {
            deliver([zoneId](AdColony& self) { self.requestFailed_.emit(zoneId); });
        });
        return;
    }
    // The popup options alone choose the kind; the zone has no say in it.
    AdKind kind =
        options.showPrePopup || options.showPostPopup ? AdKind::Rewarded : AdKind::Interstitial;
    auto decision = service_.decideLoad(Network::AdColony, zoneId);
    // One entry per outstanding request, so two requests for the same zone count as two in the
    // dump.
    requesting_.push_back(zoneId);
    service_.schedule(decision.delay, [this, zoneId, kind, fills = decision.fills] {
        // The find cannot miss: each request pushed its own entry before this was queued, and each
        // callback removes exactly one.
        requesting_.erase(std::find(requesting_.begin(), requesting_.end(), zoneId));
        if (!fills) {
            deliver([zoneId](AdColony& self) { self.requestFailed_.emit(zoneId); });
            return;
        }
        // Ids are taken on delivery, so they follow the order of arrival, and a load without fill
        // uses none.
        deliverAd(AdHandle(new AdColonyAd(nextAdId_++, zoneId, kind)));
    });
}

// The count goes up before the event goes out, since a handler may show the ad at once and
// showAd() takes it down again.
void AdColony::deliverAd(const AdHandle& ad) {
    ++ready_[ad->zoneId()];
    lastDelivered_ = ad;
    deliver([ad](AdColony& self) { self.delivered_.emit(ad); });
}

// True means the ad got the screen; its opened event follows on a later update. A null handle is
// refused without a record, the other refusals are recorded as "failed".
bool AdColony::showAd(const AdHandle& ad) {
    if (!ad) return false;
    ShowInfo info{Network::AdColony, ad->zoneId(), ad->kind()};
    // Every handle comes from this client, so its flags tell whether it is still ready.
    if (ad->shown_ || ad->expired_) {
        service_.log("ads: adcolony: ad " + std::to_string(ad->id()) +
                     " was already shown or has expired; not shown");
        service_.recordShow(info, "failed");
        return false;
    }
    // The callbacks hold the handle, which keeps the ad alive until the show is over.
    bool begun = service_.beginFullscreen(
        info,
        [this, ad] {
            deliver([ad](AdColony& self) { self.opened_.emit(ad); });
            return true;
        },
        [this, ad](Outcome outcome, bool reward) {
            // A rewarded ad that was skipped still sends the reward event, with success false;
            // only a failed one sends none. The reward comes before the closed event.
            if (ad->kind() == AdKind::Rewarded && outcome != Outcome::Failed) {
                deliver([ad, reward](AdColony& self) {
                    self.rewardGranted_.emit(ad->zoneId(), reward, kRewardName, kRewardAmount);
                });
            }
            deliver([ad](AdColony& self) { self.closed_.emit(ad); });
        });
    // Refused because another ad is on screen. This ad stays ready and can be shown later.
    if (!begun) {
        service_.recordShow(info, "failed");
        return false;
    }
    // beginFullscreen() has only queued the start, so the flag is set before any opened handler
    // runs and a second showAd() of this handle is refused.
    ad->shown_ = true;
    --ready_[ad->zoneId()];
    return true;
}

// Goes by the configured zones, so an injected ad for an unknown zone appears under "last_ad" but
// in no zone's count.
nlohmann::json AdColony::dumpJson() const {
    nlohmann::json dump;
    dump["initialised"] = configured_;
    dump["zones"] = nlohmann::json::object();
    for (const auto& zone : zones_) {
        auto it = ready_.find(zone);
        int ready = it == ready_.end() ? 0 : it->second;
        auto pending = std::count(requesting_.begin(), requesting_.end(), zone);
        dump["zones"][zone] = {{"ready", ready}, {"requesting", pending}};
    }
    dump["last_ad"] = nullptr;
    if (lastDelivered_) {
        dump["last_ad"] = {{"id", lastDelivered_->id()},
                           {"zone", lastDelivered_->zoneId()},
                           {"shown", lastDelivered_->shown()},
                           {"expired", lastDelivered_->expired()}};
    }
    return dump;
}

// Returns an empty string when the event was queued, otherwise the reason; on an error nothing is
// queued. Arguments are copied into the queued call because it runs after this returns.
std::string AdColony::inject(const std::string& event, const std::vector<std::string>& args) {
    std::function<void()> happening;
    auto needLastAd = [&]() -> std::string {
        return lastDelivered_ ? "" : "no ad has been delivered yet";
    };
    if (event == "configuration_completed") {
        happening = [this, zones = args] {
            deliver([zones](AdColony& self) { self.configurationCompleted_.emit(zones); });
        };
    } else if (event == "request_failed") {
        if (args.size() != 1) return "expected one argument, the zone id";
        happening = [this, zone = args[0]] {
            deliver([zone](AdColony& self) { self.requestFailed_.emit(zone); });
        };
    } else if (event == "interstitial_delivered") {
        if (args.empty() || args.size() > 2) return "expected ZONE [interstitial|rewarded]";
        auto kind = args.size() == 2 ? parseAdKind(args[1]) : AdKind::Interstitial;
        // Reading args[1] is valid here: with a single argument the kind is interstitial and this
        // branch is not taken.
        if (!kind || *kind == AdKind::Banner) {
            return "kind must be interstitial or rewarded, got \"" + args[1] + "\"";
        }
        happening = [this, zone = args[0], kind = *kind] {
            deliverAd(AdHandle(new AdColonyAd(nextAdId_++, zone, kind)));
        };
    } else if (event == "opened" || event == "closed" || event == "expiring") {
        if (!args.empty()) return "takes no arguments";
        if (auto error = needLastAd(); !error.empty()) return error;
        // The ad is fixed now, so one delivered before the queued event runs does not take its
        // place. "opened" and "closed" only emit; they touch neither the ad's flags nor the
        // fullscreen slot.
        AdHandle ad = lastDelivered_;
        if (event == "opened") {
            happening = [this, ad] { deliver([ad](AdColony& self) { self.opened_.emit(ad); }); };
        } else if (event == "closed") {
            happening = [this, ad] { deliver([ad](AdColony& self) { self.closed_.emit(ad); }); };
        } else {
            happening = [this, ad] {
                // A shown ad has already left the ready count, and an expired one must not leave
                // it twice.
                if (!ad->shown_ && !ad->expired_) --ready_[ad->zoneId()];
                ad->expired_ = true;
                deliver([ad](AdColony& self) { self.expiring_.emit(ad); });
            };
        }
    } else if (event == "iap_prompt") {
        happening = [this, product = joinWords(args)] {
            deliver([product](AdColony& self) { self.inAppPurchase_.emit(product); });
        };
    } else if (event == "reward_granted") {
        if (args.size() != 4) return "expected ZONE true|false NAME AMOUNT";
        if (args[1] != "true" && args[1] != "false") {
            return "success must be true or false, got \"" + args[1] + "\"";
        }
        auto amount = parseWholeNumber(args[3]);
        if (!amount) return "amount must be a whole number, got \"" + args[3] + "\"";
        happening = [this, zone = args[0], success = args[1] == "true", name = args[2],
                     value = *amount] {
            deliver([=](AdColony& self) { self.rewardGranted_.emit(zone, success, name, value); });
        };
    } else if (event == "custom_message") {
        if (args.empty()) return "expected TYPE [MESSAGE...]";
        happening = [this, type = args[0], message = joinWords(args, 1)] {
            deliver([=](AdColony& self) { self.customMessage_.emit(type, message); });
        };
    } else {
        return "unknown event; expected configuration_completed, interstitial_delivered, "
               "request_failed, opened, closed, expiring, iap_prompt, reward_granted or "
               "custom_message";
    }
    service_.schedule(0, std::move(happening));
    return "";
}

}  // namespace eng::ads
