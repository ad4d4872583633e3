/*
 * Takes the placements of one ad network through a cycle of empty, loading and ready, with the
 * AdService deciding how each load turns out and doing the waiting. initialize starts a load for
 * each placement; showing a ready one empties it, and the next load starts once the show has
 * closed. Results reach the caller's finish handler through deliverResult, which goes by way of
 * the service. The banner appears as soon as it is both wanted and loaded, whichever comes last.
 */
#include "eng/ads/VendorAds.h"

#include <algorithm>

#include "eng/ads/AdService.h"

namespace eng::ads {

namespace {
// The placements set up for the game on the network's side.
const std::pair<const char*, AdKind> kPlacements[] = {{"video", AdKind::Interstitial},
                                                      {"rewardedVideo", AdKind::Rewarded},
                                                      {"banner", AdKind::Banner}};
constexpr double kRetrySeconds = 10.0;

// The state's number is the index, so the names must stay in the order of the State values.
const char* stateName(int state) {
    static const char* names[] = {"empty", "loading", "ready"};
    return names[state];
}
}  // namespace

VendorAds::VendorAds(AdService& service) : service_(service) {
    for (const auto& [name, kind] : kPlacements)
        placements_[name] = {kind, State::Empty};
}

void VendorAds::initialize(const std::string& gameId, bool testMode) {
    // A second call changes nothing, not even the test mode. A call turned down for its empty id
    // leaves the flag unset, so it can be repeated with a real one.
    if (initialized_) return;
    if (gameId.empty()) {
        service_.log("ads: vendor: initialise without a game id; the network stays unavailable");
        return;
    }
    initialized_ = true;
    testMode_ = testMode;
    service_.log(std::string("ads: vendor: initialised") + (testMode ? " in test mode" : ""));
    for (const auto& entry : placements_)
        startLoad(entry.first);
}

bool VendorAds::isReady(const std::string& placement) const {
    auto it = placements_.find(placement);
    return initialized_ && it != placements_.end() && it->second.state == State::Ready;
}

VendorAds::PlacementContent VendorAds::placementContent(const std::string& placement) const {
    // Missing covers an unknown placement, a network not yet initialised and an ad that is still
    // loading.
    if (!isReady(placement)) return {placement, ContentKind::Missing};
    const auto& other = service_.settings(Network::Vendor).otherContent;
    bool isOther = std::find(other.begin(), other.end(), placement) != other.end();
    return {placement, isOther ? ContentKind::Other : ContentKind::ShowableAd};
}

void VendorAds::show(const PlacementContent& content) {
    startShow(content, nullptr);
}

// The caller has to keep the returned token: when it is destroyed, it takes the handler out of the
// list, and a result arriving later finds nobody to call.
Subscription VendorAds::show(const PlacementContent& content,
                             std::function<void(ShowResult)> onFinish) {
    auto handlers = std::make_shared<FinishHandlers>();
    Subscription token = handlers->add(std::move(onFinish));
    startShow(content, handlers);
    return token;
}

void VendorAds::startShow(const PlacementContent& content,
                          std::shared_ptr<FinishHandlers> handlers) {
    const std::string& name = content.placement;
    auto it = placements_.find(name);
    ShowInfo info{Network::Vendor, name,
                  it != placements_.end() ? it->second.kind : AdKind::Interstitial};
    // Noted before the show is tried, so inject can send a result even after a show that failed. A
    // show without a handler leaves the earlier entry in place.
    if (handlers) lastShow_[name] = handlers;

    // The content may be out of date, so the placement is asked again. If the same content is
    // shown twice, the second show finds the placement empty and fails.
    bool showable = content.kind == ContentKind::ShowableAd &&
                    placementContent(name).kind == ContentKind::ShowableAd;
    if (showable) {
        it->second.state = State::Empty;  // the ad is used up; the next loads after the show
        bool begun = service_.beginFullscreen(
            info, [] { return true; },
            [this, name, handlers, kind = info.kind](Outcome outcome, bool reward) {
                // Skipped is what remains when nothing below applies. A rewarded ad that finished
                // without its reward therefore counts as skipped, while an interstitial that
                // finished counts as finished in either case.
                ShowResult result = ShowResult::Skipped;
                if (outcome == Outcome::Failed) result = ShowResult::Failed;
                if (outcome == Outcome::Finished && (kind != AdKind::Rewarded || reward)) {
                    result = ShowResult::Finished;
                }
                deliverResult(handlers, result);
                startLoad(name);
            });
        if (begun) return;
        // The service did not begin the show, so the ad is not used up and can be shown later.
        it->second.state = State::Ready;
    } else {
        service_.log("ads: vendor: " + name + " has no showable ad; show failed");
    }
    service_.recordShow(info, "failed");
    // Handed to the scheduler, since a caller still inside show does not hold its token yet.
    service_.schedule(0, [this, handlers] { deliverResult(handlers, ShowResult::Failed); });
}

void VendorAds::deliverResult(std::shared_ptr<FinishHandlers> handlers, ShowResult result) {
    if (!handlers) return;
    service_.deliver(Network::Vendor, [handlers, result] { handlers->emit(result); });
}

void VendorAds::startLoad(const std::string& placement) {
    auto& p = placements_[placement];
    // Only an empty placement begins to load, so a retry and the end of a show cannot set two
    // loads going for the same one.
    if (p.state != State::Empty) return;
    p.state = State::Loading;
    auto decision = service_.decideLoad(Network::Vendor, placement);
    service_.schedule(decision.delay, [this, placement, fills = decision.fills] {
        auto& loading = placements_[placement];
        if (loading.state != State::Loading) return;
        if (fills) {
            loading.state = State::Ready;
            // The banner may have been asked for while it was still loading; this is where it then
            // appears.
            updateBanner();
        } else {
            loading.state = State::Empty;
            service_.schedule(kRetrySeconds, [this, placement] { startLoad(placement); });
        }
    });
}

void VendorAds::showBanner(const std::string& placement) {
    auto it = placements_.find(placement);
    if (!initialized_ || it == placements_.end() || it->second.kind != AdKind::Banner) {
        service_.log("ads: vendor: no banner placement " + placement + " to show");
        return;
    }
    bannerPlacement_ = placement;
    bannerWanted_ = true;
    updateBanner();
}

void VendorAds::hideBanner() {
    bannerWanted_ = false;
    // The placement stays ready, so showing the banner again needs no new load.
    bannerVisible_ = false;
}

void VendorAds::updateBanner() {
    if (!bannerWanted_ || bannerVisible_ || !isReady(bannerPlacement_)) return;
    bannerVisible_ = true;
    service_.recordShow({Network::Vendor, bannerPlacement_, AdKind::Banner}, "shown");
}

std::optional<BannerInfo> VendorAds::bannerInfo() const {
    // There is nothing to report until showBanner has accepted a placement. After hideBanner the
    // info is still given, with visible false.
    if (bannerPlacement_.empty()) return std::nullopt;
    BannerInfo info;
    info.network = Network::Vendor;
    info.placement = bannerPlacement_;
    info.visible = bannerVisible_;
    info.horizontal = HorizontalAnchor::Center;
    info.vertical = VerticalAnchor::Bottom;
    return info;
}

nlohmann::json VendorAds::dumpJson() const {
    nlohmann::json dump;
    dump["initialised"] = initialized_;
    dump["test_mode"] = testMode_;
    dump["placements"] = nlohmann::json::object();
    for (const auto& [name, p] : placements_) {
        dump["placements"][name] = stateName(static_cast<int>(p.state));
    }
    dump["banner"] = {
        {"placement", bannerPlacement_}, {"wanted", bannerWanted_}, {"visible", bannerVisible_}};
    return dump;
}

// Sends a made-up result to the handlers of the last show at a placement that had any, without
// touching the placement's state. An empty return means it was scheduled; other returns say what
// was wrong with the request.
std::string VendorAds::inject(const std::string& event, const std::vector<std::string>& args) {
    std::optional<ShowResult> result;
    if (event == "finished") result = ShowResult::Finished;
    if (event == "skipped") result = ShowResult::Skipped;
    if (event == "failed") result = ShowResult::Failed;
    if (!result) return "unknown event; expected finished, skipped or failed";
    if (args.size() != 1) return "expected one argument, the placement";
    auto it = lastShow_.find(args[0]);
    if (it == lastShow_.end()) return "no show with a finish handler at placement " + args[0];
    service_.schedule(0,
                      [this, handlers = it->second, r = *result] { deliverResult(handlers, r); });
    return "";
}

}  // namespace eng::ads
