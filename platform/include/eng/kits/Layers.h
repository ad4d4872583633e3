#pragma once
// The layers the level scenes put things on. Ray casts and overlap queries filter by them;
// every body still collides with every other one.
#include <cstdint>

#include "eng/PhysicsWorld.h"

namespace eng::kits {

inline constexpr int kSceneryLayer = 0;  // ground, cover and props
// The companion: ordinary rays (shots, the bot's, a blast's sight ray) pass it.
inline constexpr int kCompanionLayer = kIgnoreRayLayer;
inline constexpr int kDebrisLayer = 8;
inline constexpr int kPlayerLayer = 11;
inline constexpr int kCreatureLayer = 12;
inline constexpr int kNpcLayer = 13;

constexpr uint32_t layerBit(int layer) {
    return 1u << layer;
}

}  // namespace eng::kits
