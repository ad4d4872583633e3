#pragma once
// The game's additions to the creature and shooter kits: the kill counters, the coin
// rewards, the mirrored player health and the use-ray flag. The statics sit in game-side
// structs named after the kit components they belong to (game::CreatureAI is not the kit's
// eng::kits::CreatureAI); the steps run at the kits' hook points.
#include "eng/kits/KitHooks.h"

namespace eng {
class Engine;
class Registry;
}  // namespace eng

namespace game {

struct CreatureAI {
    static int death_counter;         // kills in the current level
    static int death_counter2;        // ground kills ("LowPoly(Clone)") since the last ground wave
    static int redmobdeath_counter2;  // flying kills ("redmob(Clone)") since the last flying wave
};

struct FirstPersonPlayer {
    static float curr_health;       // mirror of the player's hit points, 5 s behind at first
    static bool isHostage_picking;  // the use ray rests on a "Usable" object
};

// A won level harms nobody until the player's choice: the player tagged "Player" takes no
// damage while `on`.
void setPlayerInvulnerable(eng::Engine& engine, bool on);

class KitAdditions : public eng::kits::KitHooks {
public:
    // Coins for the damage number shown.
    void creatureDamageShown(eng::kits::CreatureAI& creature, int damage) override;
    // Coins, the kill counters and the flying creature's heal.
    void creatureDying(eng::kits::CreatureAI& creature) override;
    // Clears the use-ray flag, fills the health mirror and applies the stored look settings.
    void playerStarting(eng::kits::FirstPersonPlayer& player) override;
    // Schedules the health mirror, fills the health bar, raises the timer's game over.
    void playerFrameBegin(eng::kits::FirstPersonPlayer& player) override;
    void playerUseRay(eng::kits::FirstPersonPlayer& player, eng::SceneObject* hit) override;
    // Coins for a human enemy's death and its popup (the message says 30, the credit is 50).
    void npcDeathSound(eng::kits::NpcHealth& npc) override;

    // The player's delay_iit handler, run 5 seconds after each frame step.
    static void delayIit(eng::kits::FirstPersonPlayer& player);
    static void registerOn(eng::Registry& registry);
};

}  // namespace game
