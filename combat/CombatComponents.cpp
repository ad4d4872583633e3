/*
 * Registers the combat components under text names, together with the fields and handlers that can
 * be reached by name, and adds the HUD's statics in a similar way. Each entry ties a string to a
 * member pointer, so renaming a C++ member leaves its text name as it was, while changing the
 * string changes what a lookup has to ask for. State that the components set for themselves, such
 * as detonated or startTime, is not listed.
 */
#include "combat/CombatComponents.h"

#include "combat/AmmoCount.h"
#include "combat/AutoShoot.h"
#include "combat/EdgeClimbTriggerActivate.h"
#include "combat/EnemyHealth.h"
#include "combat/Explosiverocket.h"
#include "combat/Player_Ctrl.h"
#include "combat/RocketObject.h"
#include "combat/RotationGun.h"
#include "combat/WeaponIconsManager.h"
#include "combat/activatorGunner.h"
#include "combat/followPlayer.h"
#include "combat/rotatorGuns.h"
#include "eng/Registry.h"
#include "eng/Statics.h"

namespace game {

void registerCombatComponents(eng::Registry& r) {
    // Set hitPoints to change a rocket's strength: onStarted copies it over initialHitPoints. It
    // also replaces effects when the camera rig leads to a player. An objectPoolIndex of 0 means
    // the rocket is destroyed after use instead of pooled.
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
    // The fuse's startTime and charge need no entry, since onEnabled and onStarted fill them.
    r.add<RocketObject>("RocketObject")
        .field("fuseTimeAmt", &RocketObject::fuseTimeAmt)
        .field("launcher", &RocketObject::launcher);
    // Each handler is named after the mode being left: Manual stores "Auto" and AutoMaticShot
    // stores "Manual".
    r.add<AutoShoot>("AutoShoot")
        .field("manuaals", &AutoShoot::manuaals)
        .field("AutoShot", &AutoShoot::AutoShot)
        .field("Shoot_btn", &AutoShoot::Shoot_btn)
        .field("i", &AutoShoot::i)
        .handler("Manual", &AutoShoot::Manual)
        .handler("AutoMaticShot", &AutoShoot::AutoMaticShot);
    r.add<RotationGun>("RotationGun").field("rotation_speed", &RotationGun::rotation_speed);
    // Shares its field name with RotationGun but turns about the object's own vertical axis, not
    // the world's.
    r.add<rotatorGuns>("rotatorGuns").field("rotation_speed", &rotatorGuns::rotation_speed);
    // Player may stay null, as onFrame then searches by tag; a null nav only skips the agent
    // calls.
    r.add<followPlayer>("followPlayer")
        .field("walk", &followPlayer::walk)
        .field("idle", &followPlayer::idle)
        .field("nav", &followPlayer::nav)
        .field("Player", &followPlayer::Player);
    // Healthbar is the scene object that is shown and turned, while health_bar is an Image; the
    // similar names must not be swapped.
    r.add<EnemyHealth>("EnemyHealth")
        .field("total_health", &EnemyHealth::total_health)
        .field("Healthbar", &EnemyHealth::Healthbar)
        .field("health_bar", &EnemyHealth::health_bar);
    r.add<EdgeClimbTriggerActivate>("EdgeClimbTriggerActivate")
        .field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
    r.add<Player_Ctrl>("Player_Ctrl")
        .field("WalkSpeed", &Player_Ctrl::WalkSpeed)
        .field("RunSpeed", &Player_Ctrl::RunSpeed)
        .field("Idle_Ani", &Player_Ctrl::Idle_Ani)
        .field("Walk_Ani", &Player_Ctrl::Walk_Ani)
        .field("Run_Ani", &Player_Ctrl::Run_Ani);
    // This and AmmoCount take no fields: one reads its object's name, the other finds the weapon
    // on its object.
    r.add<activatorGunner>("activatorGunner");
    r.add<AmmoCount>("AmmoCount");
    r.add<WeaponIconsManager>("WeaponIconsManager")
        .field("pickup_text", &WeaponIconsManager::pickup_text)
        .field("pickUp", &WeaponIconsManager::pickUp)
        .field("bullet_counter", &WeaponIconsManager::bullet_counter)
        .field("grenade_bullet_counter", &WeaponIconsManager::grenade_bullet_counter)
        .field("bullet_counterGame", &WeaponIconsManager::bullet_counterGame)
        .field("AK47Image", &WeaponIconsManager::AK47Image)
        .field("m191", &WeaponIconsManager::m191)
        .field("MP5Image", &WeaponIconsManager::MP5Image)
        .field("ShotgunImage", &WeaponIconsManager::ShotgunImage)
        .field("m4", &WeaponIconsManager::m4)
        .field("SniperImage", &WeaponIconsManager::SniperImage)
        .field("Knife", &WeaponIconsManager::Knife)
        .field("KatanaImage", &WeaponIconsManager::KatanaImage)
        .field("GrenadeImage", &WeaponIconsManager::GrenadeImage);
}

void registerCombatStatics() {
    // The addresses are those of static members, which outlive the scene objects that write them.
    eng::statics().add("activatorGunner.Weapon_Name", &activatorGunner::Weapon_Name);
    eng::statics().add("AmmoCount.bull_left", &AmmoCount::bull_left);
    eng::statics().add("AmmoCount.amoo_curr", &AmmoCount::amoo_curr);
}

}  // namespace game
