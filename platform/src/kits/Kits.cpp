/*
 * Enters the kit components in a registry under their type names, along with the fields and
 * handlers that can be reached by text name. registerKits() does it in one pass, handing the tween
 * part to registerTween(), and also adds two process-wide camera settings and clears old score
 * popups. The quoted names are separate from the C++ members, so renaming a member leaves its text
 * name as it was, and changing the text breaks whatever looks it up.
 */
#include "eng/kits/Kits.h"

#include "eng/Registry.h"
#include "eng/Statics.h"
#include "eng/kits/AmmoSupply.h"
#include "eng/kits/AutoTrigger.h"
#include "eng/kits/BodyPartHitZone.h"
#include "eng/kits/BreakableProp.h"
#include "eng/kits/CameraLook.h"
#include "eng/kits/ClimbingTrigger.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/DecalFader.h"
#include "eng/kits/EffectFlash.h"
#include "eng/kits/ExplosiveProp.h"
#include "eng/kits/FallingFruit.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/ImpactEffects.h"
#include "eng/kits/LandMine.h"
#include "eng/kits/NpcHealth.h"
#include "eng/kits/ObjectPool.h"
#include "eng/kits/PlayerCameraRig.h"
#include "eng/kits/PlayerWeapon.h"
#include "eng/kits/ProjectileFlight.h"
#include "eng/kits/ScorePopup.h"
#include "eng/kits/SoldierAI.h"
#include "eng/kits/StuckArrow.h"
#include "eng/kits/Tween.h"

namespace eng::kits {

namespace {
// Shared by the explosive types. A member pointer such as &ExplosiveProp::radius has type float
// ExplosiveProp::*, even when the member is reached through a derived class. The cast turns it
// into float LandMine::* when C is LandMine, to match the builder's type. C must therefore be
// ExplosiveProp or derive from it.
template <typename C>
void explosiveFields(TypeBuilder<C> t) {
    t.field("hitPoints", static_cast<float C::*>(&ExplosiveProp::hitPoints))
        .field("burstDelay", static_cast<float C::*>(&ExplosiveProp::burstDelay))
        .field("radius", static_cast<float C::*>(&ExplosiveProp::radius))
        .field("damage", static_cast<float C::*>(&ExplosiveProp::damage))
        .field("force", static_cast<float C::*>(&ExplosiveProp::force));
}
}  // namespace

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
    // The handler Use takes no target. It acts on what the latest use ray found, and does nothing
    // when that was empty or the player is dead.
    r.add<FirstPersonPlayer>(FirstPersonPlayer::kTypeName)
        .field("hitPoints", &FirstPersonPlayer::hitPoints)
        .field("maxHitPoints", &FirstPersonPlayer::maxHitPoints)
        .field("walkSpeed", &FirstPersonPlayer::walkSpeed)
        .field("camera", &FirstPersonPlayer::camera)
        .field("useReach", &FirstPersonPlayer::useReach)
        .field("Health_bar", &FirstPersonPlayer::Health_bar)
        .handler("Use", &FirstPersonPlayer::Use);
    // kind is text compared in weaponKind(), and an unknown word fires as hitscan. cartridges and
    // ammoCount are noted when the weapon is created, and refill() restores those starting
    // amounts. For poolIndex and decalPoolIndex, 0 means no pool is used.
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
        .field("kind", &PlayerWeapon::kind)
        .field("projectile", &PlayerWeapon::projectile)
        .field("poolIndex", &PlayerWeapon::poolIndex)
        .field("launchSpeed", &PlayerWeapon::launchSpeed)
        .field("decalPoolIndex", &PlayerWeapon::decalPoolIndex)
        .handler("reload", &PlayerWeapon::reload)
        .handler("select", &PlayerWeapon::select)
        .handler("refill", &PlayerWeapon::refill);
    registerTween(r);
    // templates and counts are matched by position, and that position is the index that takers and
    // givers pass. A template without a count gets no copies made ahead.
    r.add<ObjectPool>(ObjectPool::kTypeName)
        .field("templates", &ObjectPool::templates)
        .field("counts", &ObjectPool::counts);
    // launch() overwrites these three, so for a shot fired by a weapon the values set here do not
    // last.
    r.add<ProjectileFlight>(ProjectileFlight::kTypeName)
        .field("velocity", &ProjectileFlight::velocity)
        .field("gravity", &ProjectileFlight::gravity)
        .field("detonateOnImpact", &ProjectileFlight::detonateOnImpact);
    r.add<ImpactEffects>(ImpactEffects::kTypeName)
        .field("explosionEffect", &ImpactEffects::explosionEffect);
    r.add<PlayerCameraRig>(PlayerCameraRig::kTypeName).field("player", &PlayerCameraRig::player);
    // poolIndex must be the index the decal was taken from, since giveBack() files it under that
    // number and a later take() there would hand it out.
    r.add<DecalFader>(DecalFader::kTypeName)
        .field("lifeSeconds", &DecalFader::lifeSeconds)
        .field("poolIndex", &DecalFader::poolIndex);
    r.add<StuckArrow>(StuckArrow::kTypeName).field("falling", &StuckArrow::falling);
    r.add<BreakableProp>(BreakableProp::kTypeName).field("hitPoints", &BreakableProp::hitPoints);
    explosiveFields(r.add<ExplosiveProp>(ExplosiveProp::kTypeName));
    // Registered in its own right, with the fields it inherits. Its trigger works from the current
    // hitPoints, so it goes off whatever value is set here.
    explosiveFields(r.add<LandMine>(LandMine::kTypeName));
    // Has no fields to set: the fall is started by damage, and the mass comes from the Rigidbody,
    // or a default when that has none.
    r.add<FallingFruit>(FallingFruit::kTypeName);
    r.add<NpcHealth>(NpcHealth::kTypeName)
        .field("hitPoints", &NpcHealth::hitPoints)
        .field("maxHitPoints", &NpcHealth::maxHitPoints)
        .field("deathSound", &NpcHealth::deathSound);
    r.add<BodyPartHitZone>(BodyPartHitZone::kTypeName)
        .field("npc", &BodyPartHitZone::npc)
        .field("damageMultiplier", &BodyPartHitZone::damageMultiplier);
    r.add<AutoTrigger>(AutoTrigger::kTypeName);
    r.add<ClimbingTrigger>(ClimbingTrigger::kTypeName)
        .field("climbSpeed", &ClimbingTrigger::climbSpeed);
    r.add<AmmoSupply>(AmmoSupply::kTypeName);
    // With seconds at zero or less, progress() reports 1 from the start.
    r.add<EffectFlash>(EffectFlash::kTypeName)
        .field("seconds", &EffectFlash::seconds)
        .field("maxRadius", &EffectFlash::maxRadius);
    // NpcHealth looks this component up by the literal text "SoldierAI" to switch it off at death,
    // so the type name has to stay equal to it.
    r.add<SoldierAI>(SoldierAI::kTypeName)
        .field("patrolPoints", &SoldierAI::patrolPoints)
        .field("sightRange", &SoldierAI::sightRange)
        .field("shootRange", &SoldierAI::shootRange)
        .field("damage", &SoldierAI::damage)
        .field("fireInterval", &SoldierAI::fireInterval)
        .field("eyeHeight", &SoldierAI::eyeHeight)
        .field("shotSound", &SoldierAI::shotSound);
    // These are addresses of static members, so one value serves the whole process and not a
    // single player.
    statics().add("CameraLook.sensitivity", &CameraLook::sensitivity);
    statics().add("CameraLook.smoothSpeed", &CameraLook::smoothSpeed);
    // The popup record is process-wide and stamped with the game time of the engine that
    // showed it; on the next engine's clock an old one would show or be dumped again.
    clearScorePopups();
}

}  // namespace eng::kits
