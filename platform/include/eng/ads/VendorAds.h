#pragma once
// The engine vendor's ad network. After initialise() it loads each of its placements on its
// own and loads a placement again after it was shown (after a no-fill it tries again 10 s
// later): "video" (interstitial), "rewardedVideo" (rewarded) and "banner".
//
//   if (vendor.isReady("rewardedVideo")) {
//       auto content = vendor.placementContent("rewardedVideo");
//       if (content.kind == VendorAds::ContentKind::ShowableAd)
//           finishToken_ = vendor.show(content, [this](VendorAds::ShowResult r) { ... });
//   }
//
// The result: Finished when the ad was watched to the end (for a rewarded placement, only when
// the reward is granted); Skipped when it was skipped or closed early; Failed when it could not
// play or could not be shown at all.
//
// The finish handler stays registered as long as its token lives (so it may also get late or
// duplicated results); keep the token as a member of the component that handles the result.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "eng/ads/AdTypes.h"
#include "eng/ads/HandlerList.h"
#include "eng/ads/Subscription.h"

namespace eng::ads {

class AdService;

class VendorAds {
public:
    enum class ShowResult { Finished, Skipped, Failed };
    // Missing: no such placement or nothing loaded; Other: content that is not a showable ad.
    enum class ContentKind { Missing, ShowableAd, Other };
    struct PlacementContent {
        std::string placement;
        ContentKind kind = ContentKind::Missing;
    };

    // A second call is ignored (the network is set up once per run); an empty game id leaves
    // the network uninitialised.
    void initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const { return initialized_; }

    bool isReady(const std::string& placement) const;
    PlacementContent placementContent(const std::string& placement) const;

    // Shows the content full-screen. Content that is not a showable ad of a ready placement
    // (or a show while another ad is on screen) fails: the result is Failed.
    void show(const PlacementContent& content);
    [[nodiscard]] Subscription show(const PlacementContent& content,
                                    std::function<void(ShowResult)> onFinish);

    // Shows the banner of `placement` ("banner") at the bottom centre, as soon as it has
    // loaded; hideBanner() hides it without destroying it.
    void showBanner(const std::string& placement);
    void hideBanner();

private:
    friend class AdService;
    std::optional<BannerInfo> bannerInfo() const;
    nlohmann::json dumpJson() const;
    std::string inject(const std::string& event, const std::vector<std::string>& args);
    using FinishHandlers = HandlerList<void(ShowResult)>;
    enum class State { Empty, Loading, Ready };
    struct Placement {
        AdKind kind = AdKind::Interstitial;
        State state = State::Empty;
    };

    explicit VendorAds(AdService& service);
    void startLoad(const std::string& placement);
    void startShow(const PlacementContent& content, std::shared_ptr<FinishHandlers> handlers);
    void deliverResult(std::shared_ptr<FinishHandlers> handlers, ShowResult result);
    void updateBanner();

    AdService& service_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::map<std::string, Placement> placements_;
    // Per placement, the handlers of its last show (for injected results).
    std::map<std::string, std::shared_ptr<FinishHandlers>> lastShow_;
    std::string bannerPlacement_;
    bool bannerWanted_ = false;
    bool bannerVisible_ = false;
};

}  // namespace eng::ads
