/*
 * Converts the ad enums to the lower-case words used for them in text and, for networks, kinds and
 * outcomes, back again. Both directions of those three share one name table indexed by the
 * enumerator's integer value, so a name written by toString() parses back to the same value. The
 * two anchor enums are only written, never parsed.
 */
#include "eng/ads/AdTypes.h"

#include <array>

namespace eng::ads {

namespace {
// The order must follow the enumerators of Network. A new network needs its name here too: a
// missing initialiser would leave a null pointer, which parse() would compare with a string.
constexpr std::array<const char*, kNetworkCount> kNetworkNames = {"vendor", "audience", "adcolony",
                                                                  "chartboost", "applovin"};
constexpr std::array<const char*, 3> kKindNames = {"interstitial", "rewarded", "banner"};
constexpr std::array<const char*, 4> kOutcomeNames = {"finished", "skipped", "failed", "closed"};

// Exact, case-sensitive search in which the index found becomes the enumerator: "rewarded" sits at
// index 1 of kKindNames and gives AdKind value 1. An unknown or empty name gives nullopt.
template <class Enum, std::size_t N>
std::optional<Enum> parse(const std::array<const char*, N>& names, const std::string& name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) return static_cast<Enum>(i);
    }
    return std::nullopt;
}
}  // namespace

const char* toString(Network network) {
    return kNetworkNames[static_cast<int>(network)];
}
const char* toString(AdKind kind) {
    return kKindNames[static_cast<int>(kind)];
}
const char* toString(Outcome outcome) {
    return kOutcomeNames[static_cast<int>(outcome)];
}

const char* toString(HorizontalAnchor anchor) {
    switch (anchor) {
        case HorizontalAnchor::Left:
            return "left";
        case HorizontalAnchor::Center:
            return "center";
        case HorizontalAnchor::Right:
            return "right";
    }
    // Reached only by a value that matches none of the enumerators above.
    return "";
}

const char* toString(VerticalAnchor anchor) {
    switch (anchor) {
        case VerticalAnchor::Top:
            return "top";
        case VerticalAnchor::Center:
            return "center";
        case VerticalAnchor::Bottom:
            return "bottom";
        case VerticalAnchor::Offset:
            return "offset";
    }
    return "";
}

std::optional<Network> parseNetwork(const std::string& name) {
    return parse<Network>(kNetworkNames, name);
}
std::optional<Outcome> parseOutcome(const std::string& name) {
    return parse<Outcome>(kOutcomeNames, name);
}
std::optional<AdKind> parseAdKind(const std::string& name) {
    return parse<AdKind>(kKindNames, name);
}

}  // namespace eng::ads
