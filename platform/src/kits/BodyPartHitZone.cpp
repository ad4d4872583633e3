/*
 * Passes a hit on one body part to the NPC it belongs to, scaled by the part's multiplier. Both
 * ways of dealing damage meet in applyDamage, which drops the hit when no owner is found.
 */
#include "eng/kits/BodyPartHitZone.h"

#include "eng/SceneObject.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/NpcHealth.h"

namespace eng::kits {

NpcHealth* BodyPartHitZone::health() {
    // The nearest owner up the parents is kept once found; a failed search is repeated on the next
    // call.
    if (!npc)
        for (SceneObject* o = &object(); o && !npc; o = o->parent())
            npc = o->get<NpcHealth>();
    return npc;
}

void BodyPartHitZone::applyDamage(float amount, Vec3 attackDirection, Vec3 attackerPosition,
                                  SceneObject* attacker, bool fromPlayer, bool explosion) {
    if (NpcHealth* h = health())
        h->applyDamage(amount * damageMultiplier, attackDirection, attackerPosition, attacker,
                       fromPlayer, explosion, this, 0);
}

void BodyPartHitZone::receiveDamage(float amount, SceneObject* attacker, bool) {
    // Without an attacker, the zone's own position stands in for the attacker's.
    applyDamage(amount, {}, attacker ? attacker->position() : object().position(), attacker,
                attacker && attacker->get<FirstPersonPlayer>(), false);
}

bool BodyPartHitZone::takesDamage() const {
    return npc ? npc->takesDamage() : true;
}

}  // namespace eng::kits
