#pragma once
// Fruit hanging in a tree ("Fruit"): the first hit makes its rigid body dynamic and it
// falls. It has no hit points to lose.
#include "eng/Component.h"
#include "eng/kits/DamageReceiver.h"

namespace eng::kits {

class FallingFruit : public Component, public DamageReceiver {
public:
    static constexpr const char* kTypeName = "FallingFruit";

    void applyDamage(float amount);
    void receiveDamage(float amount, SceneObject* attacker, bool melee) override;
    bool takesDamage() const override { return !falling_; }
    bool falling() const { return falling_; }
    void dumpState(nlohmann::json& entry) const override;

private:
    bool falling_ = false;
};

}  // namespace eng::kits
