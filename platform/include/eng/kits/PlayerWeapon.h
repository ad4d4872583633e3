#pragma once
// A weapon of the player, on a child of the player (or of its camera). While the trigger is
// held it fires once per 1/fireRate seconds of game time, as its kind says:
//   hitscan   a ray from the player's view over `range` hands `damage` to the hit object's
//             damage receiver (and leaves a decal from the pool, when `decalPoolIndex` is set);
//   melee     the same over its short reach, as a blow, using no ammunition;
//   thrown    throws `projectile` along the view, slightly upward, gravity pulling it;
//   launcher  launches `projectile` straight along the view; it goes off where it hits.
// Projectiles come from the level's pool under `poolIndex` (0: a new instance each time).
// An empty magazine reloads by itself (reloadTime seconds, refilled from ammoCount); R reloads
// at will. The number keys select the player's weapon with that slot, if the player has it:
// that weapon's object is shown and the others' hidden. Each shot plays the object's audio
// source, if it has one.
#include <cstdint>
#include <string>
#include <vector>

#include "eng/Component.h"
#include "eng/ObjectTemplate.h"
#include "eng/kits/FirstPersonPlayer.h"

namespace eng::kits {

class PlayerWeapon : public Component {
public:
    static constexpr const char* kTypeName = "PlayerWeapon";
    enum class Kind { Hitscan, Melee, Thrown, Launcher };

    bool haveWeapon = true;
    float damage = 20;
    float range = 100;   // metres
    float fireRate = 5;  // shots per second
    int ammoCount = 90;  // spare rounds
    int magazineSize = 30;
    int cartridges = 30;  // rounds in the magazine
    float reloadTime = 1.5f;
    int slot = 1;                  // 1..9, the number key that selects it
    std::string kind = "hitscan";  // hitscan, melee, thrown or launcher
    const ObjectTemplate* projectile = nullptr;
    int poolIndex = 0;
    float launchSpeed = 40;  // metres per second
    int decalPoolIndex = 0;  // 0: no decals

    // An unknown kind counts as hitscan (and is logged once, when the weapon is made).
    Kind weaponKind() const;
    // Held by the auto-fire trigger while it sees a target.
    void setAutoHeld(bool held) { autoHeld_ = held; }
    // Puts the magazine and the spare rounds back to what the weapon started with.
    void refill();
    // The last projectile launched or thrown (it may have gone since).
    uint32_t lastProjectileId() const { return lastProjectile_; }

    // Held by the fire verb of a scenario or by the bot, as mouse button 0 is.
    void setTriggerHeld(bool held) { triggerHeld_ = held; }
    bool triggerHeld() const { return triggerHeld_; }
    bool reloading() const { return reloading_; }
    // Starts a reload unless one runs, the magazine is full or no spare rounds are left.
    void reload();
    // Shows this weapon's object and hides the player's other weapons.
    void select();
    // The player this weapon belongs to (found up the parents), or nullptr.
    FirstPersonPlayer* player() const;
    // Every weapon below the player's object, shown or hidden, in scene order.
    static std::vector<PlayerWeapon*> weaponsOf(const FirstPersonPlayer& player);
    uint64_t shotsFired() const { return shotsFired_; }

    void onCreated() override;
    void onFrame() override;
    void dumpState(nlohmann::json& entry) const override;

private:
    void fire();
    void shoot(float reach, bool melee);
    void launch(bool thrown);
    void leaveDecal(SceneObject& on, Vec3 point);
    void switchByNumberKeys();
    Routine reloadAfterDelay();

    bool triggerHeld_ = false;
    bool autoHeld_ = false;
    int startCartridges_ = 0, startAmmo_ = 0;
    uint32_t lastProjectile_ = 0;
    bool reloading_ = false;
    float cooldownLeft_ = 0;
    uint64_t shotsFired_ = 0;
};

}  // namespace eng::kits
