#pragma once
// The engine's physics system: the PhysicsWorld seen through scene objects. The game set-up
// makes one per engine; colliders reach it through PhysicsSystem::find(engine).
//
// Each frame, before the frame steps (FrameSystem::beforeFrameStep):
//   1. every live collider's object pose and layer is copied into its body;
//   2. the world steps by the frame's game time (nothing at time scale 0);
//   3. dynamic bodies' poses are copied back to their objects;
//   4. the world's contact events are delivered, in the world's order (exits before
//      enters within a substep, trigger events before collisions, then by body id, and
//      substeps in time order), each to the live components of the first object of the
//      pair, then to those of the second, in component order:
//        trigger enter / exit  -> onTriggerEntered / onTriggerExited
//        collision enter       -> onCollision
//      A body that is removed (its collider destroyed) reports nothing more, not even its
//      exits; a disabled collider's exits are delivered to the other side.
#include <optional>
#include <utility>
#include <vector>

#include "eng/Engine.h"
#include "eng/Math.h"
#include "eng/PhysicsWorld.h"

namespace eng {

class Collider;
class Rigidbody;

struct ObjectHit {
    SceneObject* object = nullptr;
    Collider* collider = nullptr;  // the one hit
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class PhysicsSystem : public FrameSystem {
public:
    // Adds itself to the engine's systems; removes itself when destroyed.
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The engine's system, or nullptr when the set-up made none.
    static PhysicsSystem* find(Engine& engine);
    // Throws std::logic_error when there is none.
    static PhysicsSystem& of(Engine& engine);

    PhysicsWorld& world() { return world_; }

    // Closest hit on a collider whose object's layer is in the mask. `ignore` (and its
    // children) is passed through, for rays cast from inside the caster's own body.
    std::optional<ObjectHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                     uint32_t layerMask = kDefaultRayLayers,
                                     bool hitTriggers = false,
                                     const SceneObject* ignore = nullptr) const;
    // Objects with a collider meeting the sphere, each once, in scene order.
    std::vector<SceneObject*> overlapSphere(Vec3 center, float radius,
                                            uint32_t layerMask = kAllLayers,
                                            bool includeTriggers = true) const;
    // Colliders meeting the sphere, each once, in scene order, then in component order.
    std::vector<Collider*> overlapColliders(Vec3 center, float radius,
                                            uint32_t layerMask = kAllLayers,
                                            bool includeTriggers = true) const;
    // The collider of a body; nullptr for an unknown one.
    Collider* colliderOf(BodyId body) const;
    // Makes the object's bodies again, for values read only when a body is made (a rigid
    // body turned dynamic, a trigger made solid).
    void remakeBodies(SceneObject& object);
    // An impulse on every dynamic collider body of the object (see PhysicsWorld).
    void addExplosionForce(SceneObject& object, float force, Vec3 center, float radius,
                           float upwardsModifier = 0);
    static bool hasCapsuleCollider(const SceneObject& object);
    // The object of a body; nullptr for an unknown one.
    SceneObject* objectOf(BodyId body) const;

    void beforeFrameStep(Engine& engine) override;

    // Called by colliders.
    void colliderLive(Collider& collider);
    void colliderStoppedLive(Collider& collider);
    void colliderDestroyed(Collider& collider);

private:
    // The collider's object's Rigidbody, looked up again only when the object gained components.
    static const Rigidbody* rigidbodyOf(Collider& collider);
    void makeBody(Collider& collider);
    void deliver(const ContactEvent& event);
    std::vector<std::pair<BodyId, Collider*>>::const_iterator findCollider(BodyId body) const;

    Engine& engine_;
    PhysicsWorld world_;
    // Those with a body, by id (ids grow, so in creation order): walked twice a frame, so a
    // vector rather than a tree.
    std::vector<std::pair<BodyId, Collider*>> colliders_;
    std::vector<ContactEvent> pending_;  // taken early, when a body was removed
};

// Registers BoxCollider, SphereCollider, CapsuleCollider and Rigidbody.
void registerPhysicsComponents(Registry& registry);

}  // namespace eng
