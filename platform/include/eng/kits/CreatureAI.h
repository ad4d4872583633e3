#pragma once
// An enemy creature: it wanders until the player ("Player" tag) comes within sight, then
// chases it straight on, stops at its attack distance from the player's body and bites it
// there, once per cooldown. Ground creatures keep their height (they walk on the ground they were
// put on); flying creatures fly straight at the player. Damage lowers its hit points; at 0 or below
// it dies once: the health bar goes, the game's hook runs, and 2 seconds of game time later the
// creature is removed.
#include <vector>

#include "eng/Component.h"
#include "eng/Image.h"
#include "eng/Math.h"
#include "eng/ObjectTemplate.h"
#include "eng/kits/DamageReceiver.h"

namespace eng::kits {

class CreatureAI : public Component, public DamageReceiver {
public:
    static constexpr const char* kTypeName = "CreatureAI";
    enum class State { Wander, Chase, Attack, Dead };

    int hitPoints = 100;
    int maxHitPoints = 100;
    bool flying = false;
    float speed = 3;  // metres per second
    // Metres to the surface of the target's capsule (across the ground for ground creatures,
    // to the capsule's axis for flyers), or to its position when it has no capsule.
    float attackRange = 2;
    int attackDamage = 10;
    float attackCooldown = 1;  // game seconds between bites
    float sightRange = 30;
    Image* healthBar = nullptr;  // on a child; filled to hitPoints / maxHitPoints
    bool showCombatText = false;
    const ObjectTemplate* combatText = nullptr;  // a floating damage number

    // Every creature of the running scene (created, not yet destroyed; dead ones too), in
    // scene order: what a scan of the scene's objects for creatures would find, without it.
    static const std::vector<CreatureAI*>& all();

    // The player when within sight, else nullptr.
    SceneObject* target() const;
    State state() const { return state_; }
    bool dead() const { return state_ == State::Dead; }

    // Ignored once dead.
    void takeDamage(int amount);
    void receiveDamage(float amount, SceneObject* attacker, bool melee) override;
    bool takesDamage() const override { return !dead(); }

    void onCreated() override;
    void onStarted() override;
    void onFrame() override;
    void onDestroyed() override;
    void dumpState(nlohmann::json& entry) const override;

private:
    static void switchOffColliders(SceneObject& o);
    void fillHealthBar();
    // Where the creature heads for on its target, and how far it is from its body.
    struct Reach {
        Vec3 point;
        float gap = 0;
    };
    Reach reachTo(const SceneObject& t) const;
    void act(float dt);
    void moveToward(const Vec3& point, float step);
    void wander(float dt);
    void keepApart(float dt);
    // The crowd's grid (CreatureAI.cpp): this frame's cells, and moving between them.
    void fillGrid();
    void enterCell(uint64_t cell) {
        if (!inGrid_ || cell_ != cell) changeCell(cell);
    }
    void changeCell(uint64_t cell);
    void leaveCell();
    void showDamageNumber(int amount);
    Routine dying();

    State state_ = State::Wander;
    float cooldownLeft_ = 0;
    float wanderTurnLeft_ = 0;
    float wanderHeading_ = 0;
    Vec3 wanderHome_;  // where it began to wander (lost sight of the player, or started)
    uint64_t cell_ = 0;
    bool inGrid_ = false;
};

}  // namespace eng::kits
