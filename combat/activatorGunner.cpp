/*
 * Rewrites one shared name each frame, so the last writer wins.
 */
#include "combat/activatorGunner.h"

#include "eng/SceneObject.h"

namespace game {

std::string activatorGunner::Weapon_Name;

void activatorGunner::onFrame() {
    Weapon_Name = object().name();
}

}  // namespace game
