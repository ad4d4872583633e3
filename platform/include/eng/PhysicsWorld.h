#pragma once
// The engine's rigid-body world, run by Bullet. It knows nothing of scene objects: the
// collider components create bodies, copy their objects' poses in before each step, copy
// the dynamic bodies' poses back after it and hand the contact events to their components.
//
// Bodies are static (mass 0), kinematic (moved only by setPose) or dynamic (mass > 0,
// moved by gravity, contacts and impulses). A trigger body is a volume that nothing
// collides with; it reports the non-trigger bodies that overlap it, whatever their motion.
// Layers (0..31) only filter ray casts and overlap queries; every body collides with every
// other one.
//
// Time runs in fixed substeps of kSubstep seconds: step(dt) adds dt to an accumulator and
// runs as many whole substeps as it holds (at most kMaxSubsteps, the rest of a long hitch
// is dropped), so the same calls always give the same results. A frame shorter than a
// substep may run none; its time is kept for the next frame.
//
// Contact events, collected after every substep:
// - TriggerEnter / TriggerExit: a non-trigger body starts / stops overlapping a trigger
//   (a = the trigger, b = the other body). Triggers do not report each other.
// - CollisionEnter / CollisionExit: two non-trigger bodies, at least one of them dynamic,
//   start / stop touching (a < b).
// Within one substep the exits come first, then the enters; within those, trigger events
// before collision events, then by the smaller id of the pair, then by the larger. The
// substeps of one step follow each other in time order.
// remove() and setEnabled(false) report the exits of the body's pairs at once (in the same
// order), so they are in the next takeEvents() even if no step runs in between.
//
// An id that is unknown (never made, or removed) is ignored by the setters and gives
// zero values from the getters. Ids are never reused. Setters ignore values that are not
// finite.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "eng/Math.h"

namespace eng {

using BodyId = uint32_t;
inline constexpr BodyId kNoBody = 0;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// The layer that ordinary ray casts skip.
inline constexpr int kIgnoreRayLayer = 2;
inline constexpr uint32_t kDefaultRayLayers = ~(1u << kIgnoreRayLayer);

enum class ShapeKind { Box, Sphere, Capsule };

// Collision shape in the body's local frame. The ground is a large static box.
struct Shape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                 // sphere, capsule
    float height = 2.0f;                 // capsule: along local y, caps included

    static Shape box(Vec3 halfExtents) { return {ShapeKind::Box, halfExtents, 0, 0}; }
    static Shape sphere(float radius) { return {ShapeKind::Sphere, {}, radius, 0}; }
    static Shape capsule(float radius, float height) {
        return {ShapeKind::Capsule, {}, radius, height};
    }
};

struct BodyDesc {
    Shape shape;
    Vec3 position;      // of the object the body belongs to
    Quat rotation;      // of the object
    Vec3 centerOffset;  // shape centre in the object's local frame
    float mass = 0;     // 0 = static
    bool kinematic = false;
    bool trigger = false;
    bool useGravity = true;  // false: a dynamic body that gravity does not pull
    int layer = 0;           // 0..31
};

struct ContactEvent {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    Kind kind = Kind::TriggerEnter;
    BodyId a = kNoBody, b = kNoBody;
    Vec3 point;  // a point of the contact; for exits the last one seen
};

struct RayHit {
    BodyId body = kNoBody;
    Vec3 point;
    Vec3 normal;  // unit surface normal at the hit, facing the ray
    float distance = 0;
};

class PhysicsWorld {
public:
    static constexpr float kSubstep = 1.0f / 120.0f;
    static constexpr int kMaxSubsteps = 8;
    static constexpr float kGravity = -9.81f;  // along y

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Throws std::invalid_argument naming the bad field (size not positive, negative
    // mass, layer outside 0..31, a value that is not finite).
    BodyId add(const BodyDesc& desc);
    void remove(BodyId id);
    bool contains(BodyId id) const;

    // Teleports the body's object to the pose; a dynamic body keeps its velocity. A
    // kinematic body also jumps at once, and over the next step pushes what it meets with
    // the velocity of that move, so a platform moved every frame carries its load. Setting
    // the pose a body already has changes nothing, so copying poses in every frame is free.
    void setPose(BodyId id, Vec3 position, Quat rotation);
    Vec3 position(BodyId id) const;  // of the object, centerOffset taken off
    Quat rotation(BodyId id) const;
    ShapeKind shapeKind(BodyId id) const;
    bool isTrigger(BodyId id) const;
    int layer(BodyId id) const;
    void setLayer(BodyId id, int layer);  // throws std::invalid_argument outside 0..31
    // A disabled body leaves the simulation and every query; it keeps its pose.
    void setEnabled(BodyId id, bool enabled);
    bool enabled(BodyId id) const;

    Vec3 velocity(BodyId id) const;
    // Velocities and impulses act on dynamic bodies only.
    void setVelocity(BodyId id, Vec3 velocity);
    void applyImpulse(BodyId id, Vec3 impulse);
    // Impulse of `force` × (1 − d / radius) along the line from a point `upwardsModifier`
    // below `center` to the body's centre of mass, d being the distance from `center` to
    // the centre of mass. Nothing at d ≥ radius, nothing on static or kinematic bodies.
    void addExplosionForce(BodyId id, float force, Vec3 center, float radius,
                           float upwardsModifier);

    // dt ≤ 0 (a paused game) does nothing at all.
    void step(float dt);
    std::vector<ContactEvent> takeEvents();

    // Closest hit along `direction` (normalised here) within maxDistance, on bodies whose
    // layer is in the mask; triggers only when asked. Bodies whose shape contains the
    // origin are never hit, so a cast from inside the player's capsule passes out of it.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                  uint32_t layerMask = kDefaultRayLayers,
                                  bool hitTriggers = false) const;
    // Ids, ascending, of the enabled bodies whose shape meets the sphere.
    std::vector<BodyId> overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                      bool includeTriggers) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
