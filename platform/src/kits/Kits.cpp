#include "eng/kits/Kits.h"

#include "eng/Registry.h"
#include "eng/Statics.h"
#include "eng/kits/CameraLook.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/PlayerWeapon.h"
#include "eng/kits/Tween.h"

namespace eng::kits {

void registerKits(Registry& r) {
    r.add<CreatureAI>(CreatureAI::kTypeName)
        .field("hitPoints", &CreatureAI::hitPoints)
        .field("maxHitPoints", &CreatureAI::maxHitPoints)
        .field("flying", &CreatureAI::flying)
        .field("speed", &CreatureAI::speed)
        .field("attackRange", &CreatureAI::attackRange)
        .field("attackDamage", &CreatureAI::attackDamage)
        .field("attackCooldown", &CreatureAI::attackCooldown)
        .field("sightRange", &CreatureAI::sightRange)
        .field("healthBar", &CreatureAI::healthBar)
        .field("showCombatText", &CreatureAI::showCombatText)
        .field("combatText", &CreatureAI::combatText);
    r.add<FirstPersonPlayer>(FirstPersonPlayer::kTypeName)
        .field("hitPoints", &FirstPersonPlayer::hitPoints)
        .field("maxHitPoints", &FirstPersonPlayer::maxHitPoints)
        .field("walkSpeed", &FirstPersonPlayer::walkSpeed)
        .field("camera", &FirstPersonPlayer::camera)
        .field("useReach", &FirstPersonPlayer::useReach)
        .field("Health_bar", &FirstPersonPlayer::Health_bar);
    r.add<PlayerWeapon>(PlayerWeapon::kTypeName)
        .field("haveWeapon", &PlayerWeapon::haveWeapon)
        .field("damage", &PlayerWeapon::damage)
        .field("range", &PlayerWeapon::range)
        .field("fireRate", &PlayerWeapon::fireRate)
        .field("ammoCount", &PlayerWeapon::ammoCount)
        .field("magazineSize", &PlayerWeapon::magazineSize)
        .field("cartridges", &PlayerWeapon::cartridges)
        .field("reloadTime", &PlayerWeapon::reloadTime)
        .field("slot", &PlayerWeapon::slot)
        .handler("reload", &PlayerWeapon::reload)
        .handler("select", &PlayerWeapon::select);
    registerTween(r);
    statics().add("CameraLook.sensitivity", &CameraLook::sensitivity);
    statics().add("CameraLook.smoothSpeed", &CameraLook::smoothSpeed);
}

}  // namespace eng::kits
