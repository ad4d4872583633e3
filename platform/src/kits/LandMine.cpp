/*
 * Sets the mine off when an object carrying a player or NPC health component enters its trigger.
 * It deals one point more than the hit points left, so 10 becomes -1 and the inherited fuse
 * starts.
 */
#include "eng/kits/LandMine.h"

#include "eng/SceneObject.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/NpcHealth.h"

namespace eng::kits {

void LandMine::onTriggerEntered(const Contact& contact) {
    SceneObject* o = contact.other;
    if (o && (o->get<FirstPersonPlayer>() || o->get<NpcHealth>())) applyDamage(hitPoints + 1);
}

}  // namespace eng::kits
