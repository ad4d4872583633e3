/*
 * Copies the weapon's two counts into shared statics, which keep their last values when no weapon
 * was found.
 */
#include "combat/AmmoCount.h"

#include "eng/SceneObject.h"

namespace game {

int AmmoCount::bull_left = 0;
int AmmoCount::amoo_curr = 0;

void AmmoCount::onStarted() {
    weapon = object().get<eng::kits::PlayerWeapon>();
}

void AmmoCount::onLateFrame() {
    if (!weapon) return;
    bull_left = weapon->cartridges;
    amoo_curr = weapon->ammoCount;
}

}  // namespace game
