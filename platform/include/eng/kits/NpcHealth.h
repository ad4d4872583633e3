#pragma once
// The health of a human enemy ("Soldier"). Damage lowers its hit points; at 0 or below it
// dies once: its AI and path-finding agent stop, its body goes limp (pushed along the
// attack direction, if one was given), its death sound plays (with the game's hook), and
// it stays kBodySeconds of game time before it is removed.
#include "eng/AudioSource.h"
#include "eng/Component.h"
#include "eng/Math.h"
#include "eng/kits/DamageReceiver.h"

namespace eng::kits {

class BodyPartHitZone;

class NpcHealth : public Component, public DamageReceiver {
public:
    static constexpr const char* kTypeName = "NpcHealth";
    static constexpr double kBodySeconds = 10;

    float hitPoints = 100;
    float maxHitPoints = 100;
    AudioSource* deathSound = nullptr;

    // `attackDirection` zero pushes nothing; `bodyForce` is the push of a limp body.
    void applyDamage(float amount, Vec3 attackDirection, Vec3 attackerPosition,
                     SceneObject* attacker, bool fromPlayer, bool explosion,
                     BodyPartHitZone* bodyPart = nullptr, float bodyForce = 0);
    void receiveDamage(float amount, SceneObject* attacker, bool melee) override;
    bool takesDamage() const override { return !dead_; }
    bool dead() const { return dead_; }
    // Who dealt the last damage taken, as far as it is known.
    bool lastFromPlayer() const { return lastFromPlayer_; }
    bool lastExplosion() const { return lastExplosion_; }

    void dumpState(nlohmann::json& entry) const override;

private:
    void die(Vec3 attackDirection, float bodyForce);
    bool dead_ = false;
    bool lastFromPlayer_ = false;
    bool lastExplosion_ = false;
};

}  // namespace eng::kits
