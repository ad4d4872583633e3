/*
 * Reads and changes the motion of a scene object through the physics world, keeping no velocity of
 * its own. The physics system and the object's first collider body are looked up on every call.
 * Without a physics system, reads give a zero vector and changes do nothing.
 */
#include "eng/Rigidbody.h"

#include <nlohmann/json.hpp>

#include "eng/JsonFloat.h"

#include "eng/Collider.h"
#include "eng/Physics.h"
#include "eng/SceneObject.h"

namespace eng {

namespace {
// Colliders that have no body are skipped; kNoBody comes back when none has one.
BodyId firstBody(const SceneObject& o) {
    for (Collider* c : o.getAll<Collider>())
        if (c->body() != kNoBody) return c->body();
    return kNoBody;
}
}  // namespace

Vec3 Rigidbody::velocity() const {
    PhysicsSystem* p = PhysicsSystem::find(engine());
    return p ? p->world().velocity(firstBody(object())) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
    if (PhysicsSystem* p = PhysicsSystem::find(engine()))
        p->world().setVelocity(firstBody(object()), v);
}

void Rigidbody::applyImpulse(Vec3 impulse) {
    if (PhysicsSystem* p = PhysicsSystem::find(engine()))
        p->world().applyImpulse(firstBody(object()), impulse);
}

void Rigidbody::onCreated() {
    // Added after the colliders (at run time): their bodies are remade with its motion.
    PhysicsSystem* p = PhysicsSystem::find(engine());
    if (!p) return;
    for (Collider* c : object().getAll<Collider>())
        if (c->body() != kNoBody) {
            // Taken out first; only a live collider is then handed back.
            p->colliderDestroyed(*c);
            if (c->live()) p->colliderLive(*c);
        }
}

void Rigidbody::dumpState(nlohmann::json& entry) const {
    if (!dynamic()) return;
    const Vec3 v = velocity();
    entry["velocity"] = {jsonFloat(v.x), jsonFloat(v.y), jsonFloat(v.z)};
}

}  // namespace eng
