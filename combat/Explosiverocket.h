#pragma once
// The charge of a rocket or grenade. It goes off when its fuse (RocketObject) runs out, when
// its flight meets something, or earlier when damage brings its hit points to 0: after
// `damageDelay` seconds the blast shows the player's explosion effect, hides the mesh,
// plays the sound, then damages and pushes what it sees within `radius`; a hit on scenery,
// the player or a human enemy removes the rocket at the frame's end (a pooled one goes back
// to its pool). Otherwise a clean-up waits for the sound, then pools or removes it.
#include <vector>

#include "eng/AudioSource.h"
#include "eng/Collider.h"
#include "eng/Component.h"
#include "eng/Rigidbody.h"
#include "eng/kits/DamageReceiver.h"
#include "eng/kits/ImpactEffects.h"
#include "eng/kits/ProjectileFlight.h"

namespace game {

class Explosiverocket : public eng::Component,
                        public eng::kits::DamageReceiver,
                        public eng::kits::ProjectileCharge {
public:
    static constexpr double kCleanupPoll = 0.2;
    static constexpr float kUpwardsModifier = 3;

    eng::kits::ImpactEffects* effects = nullptr;  // found at start
    float hitPoints = 100;
    float initialHitPoints = 100;
    float explosionDamage = 200;
    float damageDelay = 0.2f;
    float explosionDamageAmt = 0;
    float blastForce = 15;
    float radius = 7;
    std::vector<int> blastMask;        // layers searched for things in the blast
    std::vector<int> obstructionMask;  // kept for the scenes; nothing uses it
    eng::SceneObject* myTransform = nullptr;
    bool detonated = false;
    bool audioPlayed = false;
    int objectPoolIndex = 0;
    eng::AudioSource* aSource = nullptr;
    eng::Collider* hitCollider = nullptr;
    eng::Rigidbody* hitRigidbody = nullptr;

    void ApplyDamage(float damage);
    uint32_t blastLayers() const;

    void receiveDamage(float amount, eng::SceneObject* attacker, bool melee) override;
    uint32_t flightMask() const override { return blastLayers(); }
    void impact() override { ApplyDamage(hitPoints + 1); }

    void onEnabled() override;
    void onStarted() override;
    void onLateFrame() override;
    void dumpState(nlohmann::json& entry) const override;

private:
    eng::Routine blast();
    eng::Routine cleanUp();
    void explode();
    // Destruction "at the frame's end"; a pooled rocket is handed back instead.
    void removeAtFrameEnd();
    void backToPool();
    bool backToPoolPending_ = false;
};

}  // namespace game
