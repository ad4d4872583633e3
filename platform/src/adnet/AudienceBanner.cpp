/*
 * Implements one banner of the Audience network, which is loaded through AdService, placed on
 * demand and observed through registered handlers. load() has to end with a fill before either
 * show() succeeds. Events and scheduled work hold the banner only weakly, so they do nothing once
 * it has been destroyed, and events are also dropped after dispose(). The banner must be owned by
 * a shared_ptr, because it takes weak and shared pointers to itself.
 */
#include "eng/ads/AudienceBanner.h"

#include "Text.h"
#include "eng/ads/AdService.h"
#include "eng/ads/AudienceNetwork.h"

namespace eng::ads {

AudienceBanner::AudienceBanner(AudienceNetwork& network, std::string placement, int height)
    : network_(network), placement_(std::move(placement)) {
    info_.network = Network::Audience;
    // Read from the member, because the parameter has already been moved from.
    info_.placement = placement_;
    info_.height = height;
    // The banner stays centred, since place() changes only the vertical anchor.
    info_.horizontal = HorizontalAnchor::Center;
    info_.vertical = VerticalAnchor::Top;
}

Subscription AudienceBanner::onLoaded(std::function<void()> handler) {
    return loaded_.add(std::move(handler));
}
Subscription AudienceBanner::onFailed(std::function<void(const std::string&)> handler) {
    return failed_.add(std::move(handler));
}
Subscription AudienceBanner::onImpression(std::function<void()> handler) {
    return impression_.add(std::move(handler));
}
Subscription AudienceBanner::onClicked(std::function<void()> handler) {
    return clicked_.add(std::move(handler));
}

// disposed_ is tested when the callback runs, so events already queued are dropped too. The locked
// pointer keeps the banner alive while its handlers run, even if one of them disposes it.
void AudienceBanner::deliver(std::function<void(AudienceBanner&)> emission) {
    std::weak_ptr<AudienceBanner> weak = weak_from_this();
    network_.service_.deliver(Network::Audience, [weak, emission = std::move(emission)] {
        if (auto self = weak.lock(); self && !self->disposed_) emission(*self);
    });
}

void AudienceBanner::load() {
    // A banner whose load failed may try again; one that is loading or loaded ignores the call and
    // raises no event.
    if (disposed_ || state_ == State::Loading || state_ == State::Loaded) return;
    state_ = State::Loading;
    auto decision = network_.service_.decideLoad(Network::Audience, placement_);
    std::weak_ptr<AudienceBanner> weak = weak_from_this();
    network_.service_.schedule(decision.delay, [weak, fills = decision.fills] {
        auto self = weak.lock();
        // The banner may have been disposed, or given another state by inject(), while the load
        // was pending; the late result is then ignored.
        if (!self || self->disposed_ || self->state_ != State::Loading) return;
        self->state_ = fills ? State::Loaded : State::Failed;
        if (fills) {
            self->deliver([](AudienceBanner& banner) { banner.loaded_.emit(); });
        } else {
            self->deliver([](AudienceBanner& banner) { banner.failed_.emit("No fill"); });
        }
    });
}

bool AudienceBanner::show(double offsetY) {
    return place(VerticalAnchor::Offset, offsetY);
}

bool AudienceBanner::show(Dock dock) {
    return place(dock == Dock::Top ? VerticalAnchor::Top : VerticalAnchor::Bottom, 0);
}

// Returns false and changes nothing unless the banner is loaded. The state stays Loaded, so a
// visible banner can be moved by another call, and each successful call records a show. For
// example, show(120.0) stores Offset with 120, and a following show(Dock::Top) stores Top with 0.
bool AudienceBanner::place(VerticalAnchor vertical, double offset) {
    if (disposed_ || state_ != State::Loaded) return false;
    info_.visible = true;
    info_.vertical = vertical;
    info_.offset = offset;
    network_.service_.recordShow({Network::Audience, placement_, AdKind::Banner}, "shown");
    // The impression is raised for the first successful show only, not when the banner is moved
    // later.
    if (!impressionLogged_) {
        impressionLogged_ = true;
        std::weak_ptr<AudienceBanner> weak = weak_from_this();
        network_.service_.schedule(0, [weak] {
            if (auto self = weak.lock()) {
                self->deliver([](AudienceBanner& banner) { banner.impression_.emit(); });
            }
        });
    }
    return true;
}

void AudienceBanner::dispose() {
    if (disposed_) return;
    // Set before the network lets go, so a second call returns early and pending loads stop even
    // while a caller still holds a pointer.
    disposed_ = true;
    info_.visible = false;
    auto keep = shared_from_this();  // forget() may drop the network's reference
    network_.forget(this);
}

BannerInfo AudienceBanner::info() const {
    return info_;
}

nlohmann::json AudienceBanner::dumpJson() const {
    // Indexed by the state's integer value, so the order must match State.
    static const char* names[] = {"new", "loading", "loaded", "failed"};
    return {{"placement", placement_},  {"state", names[static_cast<int>(state_)]},
            {"visible", info_.visible}, {"position", toString(info_.vertical)},
            {"offset", info_.offset},   {"height", info_.height}};
}

// The emission is built first and scheduled last, so an unknown event or stray arguments change
// nothing. State changes sit inside the emission and therefore happen on delivery, and not on a
// disposed banner.
std::string AudienceBanner::inject(const std::string& event, const std::vector<std::string>& args) {
    std::function<void(AudienceBanner&)> emission;
    if (event == "loaded") {
        emission = [](AudienceBanner& banner) {
            banner.state_ = State::Loaded;
            banner.loaded_.emit();
        };
    } else if (event == "failed") {
        std::string error = args.empty() ? "Injected failure" : joinWords(args);
        emission = [error](AudienceBanner& banner) {
            banner.state_ = State::Failed;
            banner.failed_.emit(error);
        };
    } else if (event == "impression") {
        emission = [](AudienceBanner& banner) { banner.impression_.emit(); };
    } else if (event == "clicked") {
        emission = [](AudienceBanner& banner) { banner.clicked_.emit(); };
    } else {
        // AudienceNetwork::inject() strips the "banner_" prefix before calling this method, so the
        // message lists the names as they were typed there.
        return "unknown event; expected banner_loaded, banner_failed, banner_impression or "
               "banner_clicked";
    }
    if (event != "failed" && !args.empty()) return "takes no arguments";
    std::weak_ptr<AudienceBanner> weak = weak_from_this();
    network_.service_.schedule(0, [weak, emission] {
        if (auto self = weak.lock()) self->deliver(emission);
    });
    return "";
}

}  // namespace eng::ads
