#pragma once
// Scenery that breaks ("Crate"): damage lowers its hit points; at 0 or below it is gone.
#include "eng/Component.h"
#include "eng/kits/DamageReceiver.h"

namespace eng::kits {

class BreakableProp : public Component, public DamageReceiver {
public:
    static constexpr const char* kTypeName = "BreakableProp";
    float hitPoints = 150;

    void applyDamage(float amount);
    void receiveDamage(float amount, SceneObject* attacker, bool melee) override;
    bool takesDamage() const override { return !broken_; }
    bool broken() const { return broken_; }
    void dumpState(nlohmann::json& entry) const override;

private:
    bool broken_ = false;
};

}  // namespace eng::kits
