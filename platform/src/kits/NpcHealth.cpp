/*
 * Keeps an NPC's hit points and carries out its death once. receiveDamage() gives no direction, so
 * a body it kills drops without a push, while applyDamage() can pass a direction and a force.
 * die() stops the AI, lets the body fall, pushes it, plays the sound and books the object's
 * destruction.
 */
#include "eng/kits/NpcHealth.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "eng/Engine.h"
#include "eng/JsonFloat.h"
#include "eng/Physics.h"
#include "eng/Rigidbody.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/KitHooks.h"

namespace eng::kits {

void NpcHealth::applyDamage(float amount, Vec3 attackDirection, Vec3, SceneObject*, bool fromPlayer,
                            bool explosion, BodyPartHitZone*, float bodyForce) {
    // One NaN would stick in hitPoints, and the test for death would never be true again.
    if (dead_ || !std::isfinite(amount)) return;
    // Stored before die(), whose sound hook receives this NPC and may ask about the last hit.
    lastFromPlayer_ = fromPlayer;
    lastExplosion_ = explosion;
    hitPoints -= amount;
    if (hitPoints <= 0) die(attackDirection, bodyForce);
}

void NpcHealth::receiveDamage(float amount, SceneObject* attacker, bool) {
    const bool fromPlayer = attacker && attacker->get<FirstPersonPlayer>();
    applyDamage(amount, {}, attacker ? attacker->position() : object().position(), attacker,
                fromPlayer, false);
}

void NpcHealth::die(Vec3 attackDirection, float bodyForce) {
    dead_ = true;
    // The AI and its agent stop where they are.
    for (const char* type : {"SoldierAI", "NavAgent"})
        if (Component* c = object().getByTypeName(type)) c->setEnabled(false);
    // Limp: the body falls as physics moves it.
    if (auto* rb = object().get<Rigidbody>(); rb && rb->isKinematic) {
        rb->isKinematic = false;
        if (!(rb->mass > 0)) rb->mass = 70;
        // The bodies are remade before the impulse below, so the push acts on the falling body and
        // not on the kinematic one.
        if (PhysicsSystem* p = PhysicsSystem::find(engine())) p->remakeBodies(object());
    }
    // A zero direction is no direction: nothing is pushed.
    if (auto* rb = object().get<Rigidbody>();
        rb && rb->dynamic() && attackDirection.length() > 1e-6f && bodyForce > 0)
        rb->applyImpulse(attackDirection.normalized() * bodyForce);
    if (deathSound && deathSound->clip) {
        deathSound->play();
        kitHooks().npcDeathSound(*this);
    }
    // The body stays for kBodySeconds. Hits in that time are turned away by dead_.
    engine().destroy(&object(), kBodySeconds);
}

void NpcHealth::dumpState(nlohmann::json& entry) const {
    entry["hit_points"] = jsonFloat(hitPoints);
    entry["dead"] = dead_;
}

}  // namespace eng::kits
