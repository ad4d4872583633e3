#pragma once
// A hitscan weapon of the player, on a child of the player (or of its camera). While the
// trigger is held it fires one shot per 1/fireRate seconds of game time: a ray from the
// player's view over `range` that hands `damage` to the hit object's damage receiver. An
// empty magazine reloads by itself (reloadTime seconds, refilled from ammoCount); R reloads
// at will. The number keys select the player's weapon with that slot, if the player has it:
// that weapon's object is shown and the others' hidden.
#include <cstdint>
#include <vector>

#include "eng/Component.h"
#include "eng/kits/FirstPersonPlayer.h"

namespace eng::kits {

class PlayerWeapon : public Component {
public:
    static constexpr const char* kTypeName = "PlayerWeapon";

    bool haveWeapon = true;
    float damage = 20;
    float range = 100;   // metres
    float fireRate = 5;  // shots per second
    int ammoCount = 90;  // spare rounds
    int magazineSize = 30;
    int cartridges = 30;  // rounds in the magazine
    float reloadTime = 1.5f;
    int slot = 1;  // 1..9, the number key that selects it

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

    void onFrame() override;
    void dumpState(nlohmann::json& entry) const override;

private:
    void fire();
    void switchByNumberKeys();
    Routine reloadAfterDelay();

    bool triggerHeld_ = false;
    bool reloading_ = false;
    float cooldownLeft_ = 0;
    uint64_t shotsFired_ = 0;
};

}  // namespace eng::kits
