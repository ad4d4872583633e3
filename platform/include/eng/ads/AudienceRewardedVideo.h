#pragma once
// An Audience Network rewarded-video object. The game only creates one for a placement; it
// is neither loaded nor shown, so the object carries no more than its placement.
#include <string>
#include <utility>

namespace eng::ads {

class AudienceNetwork;

class AudienceRewardedVideo {
public:
    const std::string& placement() const { return placement_; }
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    friend class AudienceNetwork;
    AudienceRewardedVideo(AudienceNetwork& network, std::string placement)
        : network_(network), placement_(std::move(placement)) {}

    AudienceNetwork& network_;
    std::string placement_;
    bool disposed_ = false;
};

}  // namespace eng::ads
