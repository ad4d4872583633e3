#pragma once
// Registers the kits' component types (CreatureAI, FirstPersonPlayer, PlayerWeapon, Tween) and
// their statics (CameraLook.sensitivity, CameraLook.smoothSpeed) on a new engine, whose run
// starts with no score popups.
namespace eng {
class Registry;
}

namespace eng::kits {

void registerKits(Registry& registry);

}  // namespace eng::kits
