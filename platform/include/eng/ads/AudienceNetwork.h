#pragma once
// Audience Network. It hands out ad objects - interstitials, rewarded videos and banner
// views - each for one placement, with handlers attached to the object itself. The network
// keeps every object alive until it is disposed, so an interstitial still on screen keeps
// sending its events after the game has dropped its own reference to it.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "eng/ads/AdTypes.h"

namespace eng::ads {

class AdService;
class AudienceInterstitial;
class AudienceRewardedVideo;
class AudienceBanner;

class AudienceNetwork {
public:
    static constexpr int kStandardBannerHeight = 50;

    std::shared_ptr<AudienceInterstitial> createInterstitial(const std::string& placement);
    std::shared_ptr<AudienceRewardedVideo> createRewardedVideo(const std::string& placement);
    std::shared_ptr<AudienceBanner> createBanner(const std::string& placement,
                                                 int height = kStandardBannerHeight);

private:
    friend class AdService;
    friend class AudienceInterstitial;
    friend class AudienceRewardedVideo;
    friend class AudienceBanner;
    std::vector<BannerInfo> bannerInfos() const;
    nlohmann::json dumpJson() const;
    std::string inject(const std::string& event, const std::vector<std::string>& args);

    explicit AudienceNetwork(AdService& service);
    void forget(const void* object);

    AdService& service_;
    std::vector<std::shared_ptr<AudienceInterstitial>> interstitials_;
    std::vector<std::shared_ptr<AudienceRewardedVideo>> rewardedVideos_;
    std::vector<std::shared_ptr<AudienceBanner>> banners_;
};

}  // namespace eng::ads
