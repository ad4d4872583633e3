/*
 * The first positive damage knocks the fruit loose: it gets a rigid body if it has none and falls
 * under gravity. Later hits change nothing.
 */
#include "eng/kits/FallingFruit.h"

#include <nlohmann/json.hpp>

#include "eng/Engine.h"
#include "eng/Physics.h"
#include "eng/Rigidbody.h"

namespace eng::kits {

void FallingFruit::applyDamage(float amount) {
    if (falling_ || !(amount > 0)) return;
    falling_ = true;
    Rigidbody* rb = object().get<Rigidbody>();
    if (!rb) rb = object().add<Rigidbody>();
    rb->isKinematic = false;
    rb->useGravity = true;
    if (!(rb->mass > 0)) rb->mass = 0.3f;
    // Done after the fields are set, so the body is rebuilt with them.
    if (PhysicsSystem* p = PhysicsSystem::find(engine())) p->remakeBodies(object());
}

void FallingFruit::receiveDamage(float amount, SceneObject*, bool) {
    applyDamage(amount);
}

void FallingFruit::dumpState(nlohmann::json& entry) const {
    entry["falling"] = falling_;
}

}  // namespace eng::kits
