#include "combat/CombatComponents.h"

#include "combat/Explosiverocket.h"
#include "combat/RocketObject.h"
#include "eng/Registry.h"
#include "eng/Statics.h"

namespace game {

void registerCombatComponents(eng::Registry& r) {
    r.add<Explosiverocket>("Explosiverocket")
        .field("effects", &Explosiverocket::effects)
        .field("hitPoints", &Explosiverocket::hitPoints)
        .field("initialHitPoints", &Explosiverocket::initialHitPoints)
        .field("explosionDamage", &Explosiverocket::explosionDamage)
        .field("damageDelay", &Explosiverocket::damageDelay)
        .field("blastForce", &Explosiverocket::blastForce)
        .field("radius", &Explosiverocket::radius)
        .field("blastMask", &Explosiverocket::blastMask)
        .field("obstructionMask", &Explosiverocket::obstructionMask)
        .field("objectPoolIndex", &Explosiverocket::objectPoolIndex)
        .handler("ApplyDamage", &Explosiverocket::ApplyDamage);
    r.add<RocketObject>("RocketObject")
        .field("fuseTimeAmt", &RocketObject::fuseTimeAmt)
        .field("launcher", &RocketObject::launcher);
}

void registerCombatStatics() {}

}  // namespace game
