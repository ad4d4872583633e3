/*
 * Runs one weapon: input passes the cooldown, cartridge and reload checks in onFrame(), then
 * fire() casts a ray for hitscan and melee or launches a projectile for thrown and launcher.
 * player() climbs the parents to the owner, and weaponsOf() walks down from the owner to its
 * weapons. Without an owner the weapon still fires, along its own forward direction. cartridges
 * are the loaded rounds, and reloading moves more in from ammoCount.
 */
#include "eng/kits/PlayerWeapon.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "eng/AudioSource.h"
#include "eng/Engine.h"
#include "eng/Physics.h"
#include "eng/SceneObject.h"
#include "eng/kits/ObjectPool.h"
#include "eng/kits/ProjectileFlight.h"

namespace eng::kits {

FirstPersonPlayer* PlayerWeapon::player() const {
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* p = o->get<FirstPersonPlayer>()) return p;
    return nullptr;
}

// Goes depth first from the player's object. When two owned weapons share a slot, the number key
// picks the one found first.
std::vector<PlayerWeapon*> PlayerWeapon::weaponsOf(const FirstPersonPlayer& player) {
    std::vector<PlayerWeapon*> out;
    std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
        for (PlayerWeapon* w : o.getAll<PlayerWeapon>())
            out.push_back(w);
        for (const SceneObject* c : o.children())
            visit(*c);
    };
    visit(player.object());
    return out;
}

void PlayerWeapon::onFrame() {
    switchByNumberKeys();
    if (!live()) return;  // another weapon was chosen
    Input& in = engine().input();
    if (in.pressed(Key::R)) reload();

    const float dt = engine().time().frameTime();
    if (dt <= 0) return;
    const bool held = triggerHeld_ || autoHeld_ || in.mouseHeld(0);
    // The time past a shot's due moment counts toward the next one, so the rate holds
    // whatever the frame length; a weapon already ready stores up nothing.
    cooldownLeft_ = cooldownLeft_ > 0 ? cooldownLeft_ - dt : 0;
    if (!held || !haveWeapon || reloading_ || !(fireRate > 0)) return;
    if (FirstPersonPlayer* p = player(); p && p->dead()) return;
    const bool melee = weaponKind() == Kind::Melee;
    // An empty weapon reloads without spending the cooldown. Melee uses no cartridges.
    if (!melee && cartridges <= 0) {
        reload();
        return;
    }
    // The tolerance stops rounding from delaying a due shot by a frame.
    if (cooldownLeft_ > 1e-5f) return;
    // At 10 shots a second and frames of 0.03, the cooldown goes from 0.1 to -0.02 in four frames,
    // so the next wait is 0.08. The floor of 0 drops any larger debt: at most one shot leaves per
    // frame.
    cooldownLeft_ = std::max(0.0f, cooldownLeft_ + 1.0f / fireRate);
    fire();
    if (!melee && cartridges <= 0) reload();
}

void PlayerWeapon::onCreated() {
    // Remembered for refill(), so the amounts must be set before the weapon is created.
    startCartridges_ = cartridges;
    startAmmo_ = ammoCount;
    if (kind != "hitscan" && kind != "melee" && kind != "thrown" && kind != "launcher")
        engine().logLine("PlayerWeapon on \"" + object().name() + "\": unknown kind \"" + kind +
                         "\", fires as hitscan");
}

PlayerWeapon::Kind PlayerWeapon::weaponKind() const {
    if (kind == "melee") return Kind::Melee;
    if (kind == "thrown") return Kind::Thrown;
    if (kind == "launcher") return Kind::Launcher;
    return Kind::Hitscan;
}

void PlayerWeapon::refill() {
    // Refilling never takes rounds away: with a start of 30, 12 becomes 30 and 40 stays 40.
    cartridges = std::max(cartridges, startCartridges_);
    ammoCount = std::max(ammoCount, startAmmo_);
}

// Checks nothing itself. The caller has to make sure that a cartridge is loaded and the cooldown
// is over.
void PlayerWeapon::fire() {
    const Kind k = weaponKind();
    if (k != Kind::Melee) --cartridges;
    ++shotsFired_;
    if (auto* sound = object().get<AudioSource>()) sound->play();
    switch (k) {
        case Kind::Hitscan:
            shoot(range, false);
            break;
        case Kind::Melee:
            shoot(range, true);
            break;
        case Kind::Thrown:
            launch(true);
            break;
        case Kind::Launcher:
            launch(false);
            break;
    }
}

void PlayerWeapon::shoot(float reach, bool melee) {
    PhysicsSystem* physics = PhysicsSystem::find(engine());
    if (!physics) return;
    FirstPersonPlayer* p = player();
    const Vec3 origin = p ? p->viewOrigin() : object().position();
    const Vec3 dir = p ? p->viewDirection() : object().forward();
    // Left out of the ray, which starts at the player's view and could otherwise hit the shooter.
    SceneObject* shooter = p ? &p->object() : &object();
    auto hit = physics->raycast(origin, dir, reach, kDefaultRayLayers, false, shooter);
    if (!hit) return;
    if (DamageReceiver* r = findDamageReceiver(*hit->object))
        r->receiveDamage(damage, p ? &p->object() : nullptr, melee);
    // The damage just dealt may have marked the target for destruction, in which case no decal is
    // hung on it.
    if (!melee && !hit->object->destroyPending()) leaveDecal(*hit->object, hit->point);
}

void PlayerWeapon::leaveDecal(SceneObject& on, Vec3 point) {
    // Index 0 means no decal, so the pool's first template cannot serve as one.
    if (decalPoolIndex == 0) return;
    ObjectPool* pool = ObjectPool::find(engine());
    if (!pool) return;
    // As a child of the struck object, the decal moves along with it.
    if (SceneObject* decal = pool->take(decalPoolIndex, point, Quat{})) decal->setParent(&on);
}

void PlayerWeapon::launch(bool thrown) {
    FirstPersonPlayer* p = player();
    const Vec3 view = p ? p->viewDirection() : object().forward();
    const Vec3 muzzle = object().position() + view * 0.3f;
    // Toward what the crosshair rests on, so a shot from the hip lands where the player aims.
    Vec3 dir = view;
    if (PhysicsSystem* physics = PhysicsSystem::find(engine()); physics && p) {
        constexpr float kAimReach = 200;
        auto aimed = physics->raycast(p->viewOrigin(), view, kAimReach, kDefaultRayLayers, false,
                                      &p->object());
        // With nothing in the way, the aim is a point 200 ahead of the eye.
        const Vec3 target = aimed ? aimed->point : p->viewOrigin() + view * kAimReach;
        // The muzzle is not at the eye, so a very near target can lie beside or behind it. Unless
        // it is more than 0.5 ahead, the shot keeps the view direction and does not veer off.
        if (dot(target - muzzle, view) > 0.5f) dir = (target - muzzle).normalized();
    }
    const Quat facing = Quat::lookRotation(dir);
    SceneObject* shot = nullptr;
    // When a pool is used, projectile is not a fallback: if take() returns null, nothing is
    // launched.
    ObjectPool* pool = poolIndex != 0 ? ObjectPool::find(engine()) : nullptr;
    if (pool)
        shot = pool->take(poolIndex, muzzle, facing);
    else if (projectile)
        shot = engine().instantiate(*projectile, muzzle, facing);
    if (!shot) return;
    lastProjectile_ = shot->id();
    auto* flight = shot->get<ProjectileFlight>();
    // Lets a template without the component fly as well.
    if (!flight) flight = shot->add<ProjectileFlight>();
    if (!flight) return;
    const Vec3 v =
        thrown ? (dir + Vec3{0, 0.25f, 0}).normalized() * launchSpeed : dir * launchSpeed;
    // Thrown shots get gravity and do not detonate on impact, while launcher shots fly straight
    // and do.
    flight->launch(v, thrown, !thrown, p ? &p->object() : nullptr);
}

void PlayerWeapon::reload() {
    if (reloading_ || !haveWeapon || cartridges >= magazineSize || ammoCount <= 0) return;
    startRoutine(reloadAfterDelay());
}

Routine PlayerWeapon::reloadAfterDelay() {
    // Blocks firing and a second reload until the wait is over.
    reloading_ = true;
    co_await WaitSeconds{reloadTime};
    // Worked out after the wait, from the amounts at that moment. A magazine of 30 with 12 loaded
    // and 10 in reserve takes min(18, 10), giving 22 and 0.
    int n = std::min(magazineSize - cartridges, ammoCount);
    cartridges += n;
    ammoCount -= n;
    reloading_ = false;
}

void PlayerWeapon::switchByNumberKeys() {
    Input& in = engine().input();
    for (int k = 1; k <= 9; ++k) {
        // Relies on the digit keys having consecutive values. When several are pressed in one
        // frame, the lowest counts.
        if (!in.pressed(static_cast<Key>(static_cast<int>(Key::Digit1) + k - 1))) continue;
        FirstPersonPlayer* p = player();
        if (!p) return;
        for (PlayerWeapon* w : weaponsOf(*p))
            if (w->slot == k && w->haveWeapon) {
                w->select();
                return;
            }
        // No owned weapon has this slot, so the current one stays.
        return;
    }
}

void PlayerWeapon::select() {
    // Comes before the search for the player, so the weapon wakes even without one.
    object().setActive(true);
    FirstPersonPlayer* p = player();
    if (!p) return;
    for (PlayerWeapon* w : weaponsOf(*p)) {
        SceneObject& o = w->object();
        // Never hide this weapon's own object, the player or its camera.
        if (&o == &object() || &o == &p->object() || &o == p->camera) continue;
        o.setActive(false);
    }
}

void PlayerWeapon::dumpState(nlohmann::json& entry) const {
    Component::dumpState(entry);
    entry["cartridges"] = cartridges;
    entry["ammo"] = ammoCount;
    entry["have_weapon"] = haveWeapon;
}

}  // namespace eng::kits
