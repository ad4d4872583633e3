#pragma once
// What takes damage: a hitscan weapon, a creature's bite or a scenario's damage line hands
// its damage to the receiver an object carries, whatever kind of thing it is.
namespace eng {
class SceneObject;
}

namespace eng::kits {

class DamageReceiver {
public:
    virtual ~DamageReceiver() = default;
    // `attacker` may be nullptr; `melee` tells a bite or blow from a shot. Receivers that
    // keep whole hit points (the player, creatures) round the amount.
    virtual void receiveDamage(float amount, SceneObject* attacker, bool melee) = 0;
    // False once damage can change nothing more (a creature or player already dead).
    virtual bool takesDamage() const { return true; }
};

// The first receiver among the object's components, else its parent's, and so on up;
// nullptr when none carries one.
DamageReceiver* findDamageReceiver(SceneObject& object);
// A float amount as whole hit points: rounded, and 0 for what is not a finite number.
int wholeDamage(float amount);

}  // namespace eng::kits
