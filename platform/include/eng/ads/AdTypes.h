#pragma once
// Small value types shared by the ad service and the five network clients: which network,
// what kind of ad, how a full-screen show ended, and what a windowed device needs to draw
// a show or a banner in place of the real network.
#include <optional>
#include <string>

namespace eng::ads {

enum class Network { Vendor, Audience, AdColony, Chartboost, AppLovin };
inline constexpr int kNetworkCount = 5;

enum class AdKind { Interstitial, Rewarded, Banner };

// How a full-screen show ends. Finished: watched to the end; Skipped: skipped part-way;
// Closed: closed by the player; Failed: the ad could not play.
enum class Outcome { Finished, Skipped, Failed, Closed };

enum class HorizontalAnchor { Left, Center, Right };
// Offset: placed at BannerInfo::offset units below the top edge.
enum class VerticalAnchor { Top, Center, Bottom, Offset };

struct ShowInfo {
    Network network = Network::Vendor;
    std::string placement;
    AdKind kind = AdKind::Interstitial;
    bool operator==(const ShowInfo&) const = default;
};

struct BannerInfo {
    Network network = Network::Vendor;
    std::string placement;
    bool visible = false;
    HorizontalAnchor horizontal = HorizontalAnchor::Center;
    VerticalAnchor vertical = VerticalAnchor::Top;
    double offset = 0;
    int height = 50;
};

// Lower-case names as used in settings, injected events and the dump ("vendor", "audience",
// "adcolony", "chartboost", "applovin"; "interstitial", "rewarded", "banner"; "finished"...).
const char* toString(Network network);
const char* toString(AdKind kind);
const char* toString(Outcome outcome);
const char* toString(HorizontalAnchor anchor);
const char* toString(VerticalAnchor anchor);

std::optional<Network> parseNetwork(const std::string& name);
std::optional<Outcome> parseOutcome(const std::string& name);
std::optional<AdKind> parseAdKind(const std::string& name);

}  // namespace eng::ads
