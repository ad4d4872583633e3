#pragma once
// Scenery that bursts ("Barrel"): at 0 hit points it goes off `burstDelay` seconds of game
// time later (never inside the call that damaged it, so a chain of barrels goes one after
// another): every other damage receiver within `radius` whose object's position it sees
// takes `damage` × (1 − d / radius), dynamic bodies are pushed, and the prop is gone.
#include "eng/Component.h"
#include "eng/kits/DamageReceiver.h"

namespace eng::kits {

class ExplosiveProp : public Component, public DamageReceiver {
public:
    static constexpr const char* kTypeName = "ExplosiveProp";
    float hitPoints = 50;
    float burstDelay = 0.15f;
    float radius = 5;
    float damage = 80;
    float force = 10;

    void applyDamage(float amount);
    void receiveDamage(float amount, SceneObject* attacker, bool melee) override;
    bool takesDamage() const override { return !lit_; }
    bool lit() const { return lit_; }
    void dumpState(nlohmann::json& entry) const override;

private:
    Routine burstLater();
    void burst();
    bool lit_ = false;
};

}  // namespace eng::kits
