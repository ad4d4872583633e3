/*
 * Creates the ad objects of the Audience network and holds a shared reference to each, so an ad
 * lives on when its creator drops the pointer. An ad leaves the lists when its dispose() calls
 * forget(). The same lists supply the banner positions, the state dump and the target of injected
 * events.
 */
#include "eng/ads/AudienceNetwork.h"

#include <algorithm>

#include "eng/ads/AdService.h"
#include "eng/ads/AudienceBanner.h"
#include "eng/ads/AudienceInterstitial.h"
#include "eng/ads/AudienceRewardedVideo.h"

namespace eng::ads {

AudienceNetwork::AudienceNetwork(AdService& service) : service_(service) {}

std::shared_ptr<AudienceInterstitial> AudienceNetwork::createInterstitial(
    const std::string& placement) {
    // A shared_ptr owns the ad from the start, which its weak_from_this() needs in order to work.
    std::shared_ptr<AudienceInterstitial> ad(new AudienceInterstitial(*this, placement));
    interstitials_.push_back(ad);
    return ad;
}

std::shared_ptr<AudienceRewardedVideo> AudienceNetwork::createRewardedVideo(
    const std::string& placement) {
    std::shared_ptr<AudienceRewardedVideo> ad(new AudienceRewardedVideo(*this, placement));
    rewardedVideos_.push_back(ad);
    return ad;
}

std::shared_ptr<AudienceBanner> AudienceNetwork::createBanner(const std::string& placement,
                                                              int height) {
    std::shared_ptr<AudienceBanner> banner(new AudienceBanner(*this, placement, height));
    banners_.push_back(banner);
    return banner;
}

// The pointer is only compared, never dereferenced, so one untyped address serves all three lists.
// Erasing may drop the last reference and destroy the ad, so a caller must hold itself alive or
// touch none of its members afterwards.
void AudienceNetwork::forget(const void* object) {
    auto drop = [object](auto& list) {
        std::erase_if(list, [object](const auto& item) { return item.get() == object; });
    };
    drop(interstitials_);
    drop(rewardedVideos_);
    drop(banners_);
}

std::vector<BannerInfo> AudienceNetwork::bannerInfos() const {
    std::vector<BannerInfo> infos;
    for (const auto& banner : banners_)
        infos.push_back(banner->info());
    return infos;
}

nlohmann::json AudienceNetwork::dumpJson() const {
    nlohmann::json dump;
    dump["initialised"] = true;  // the network needs no set-up call: it is ready from the start
    dump["interstitials"] = nlohmann::json::array();
    for (const auto& ad : interstitials_)
        dump["interstitials"].push_back(ad->dumpJson());
    dump["banners"] = nlohmann::json::array();
    for (const auto& banner : banners_)
        dump["banners"].push_back(banner->dumpJson());
    // Rewarded videos are listed by placement alone, while the other ads supply a dump of their
    // own.
    dump["rewarded_videos"] = nlohmann::json::array();
    for (const auto& ad : rewardedVideos_)
        dump["rewarded_videos"].push_back(ad->placement());
    return dump;
}

// Targets the newest ad still held. The prefix "banner_" has 7 characters, so "banner_clicked"
// reaches the last banner as "clicked"; every other name goes to the last interstitial, which
// rejects those it does not know.
std::string AudienceNetwork::inject(const std::string& event,
                                    const std::vector<std::string>& args) {
    if (event.rfind("banner_", 0) == 0) {
        if (banners_.empty()) return "no banner view to send it to";
        // Copy: the event may dispose the banner.
        auto banner = banners_.back();
        return banner->inject(event.substr(7), args);
    }
    if (interstitials_.empty()) return "no interstitial to send it to";
    auto ad = interstitials_.back();
    return ad->inject(event, args);
}

}  // namespace eng::ads
