#pragma once
// A body-part collider of a human enemy (head, chest, a limb): damage it takes goes to its
// enemy's health, scaled by `damageMultiplier`.
#include "eng/Component.h"
#include "eng/Math.h"
#include "eng/kits/DamageReceiver.h"

namespace eng::kits {

class NpcHealth;

class BodyPartHitZone : public Component, public DamageReceiver {
public:
    static constexpr const char* kTypeName = "BodyPartHitZone";
    NpcHealth* npc = nullptr;  // found up the parents when empty
    float damageMultiplier = 1;

    void applyDamage(float amount, Vec3 attackDirection, Vec3 attackerPosition,
                     SceneObject* attacker, bool fromPlayer, bool explosion);
    void receiveDamage(float amount, SceneObject* attacker, bool melee) override;
    bool takesDamage() const override;
    NpcHealth* health();
};

}  // namespace eng::kits
