#pragma once
// An ad AdColony delivered for a zone. It can be shown once; after that, or once it has
// expired, showing it again does nothing (the show is recorded as failed).
#include <cstdint>
#include <string>
#include <utility>

#include "eng/ads/AdTypes.h"

namespace eng::ads {

class AdColonyAd {
public:
    uint64_t id() const { return id_; }
    const std::string& zoneId() const { return zoneId_; }
    // Rewarded when it was requested with a pre- or post-video pop-up.
    AdKind kind() const { return kind_; }
    bool expired() const { return expired_; }
    bool shown() const { return shown_; }

private:
    friend class AdColony;
    AdColonyAd(uint64_t id, std::string zoneId, AdKind kind)
        : id_(id), zoneId_(std::move(zoneId)), kind_(kind) {}

    uint64_t id_;
    std::string zoneId_;
    AdKind kind_;
    bool expired_ = false;
    bool shown_ = false;
};

}  // namespace eng::ads
