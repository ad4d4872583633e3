/*
 * Gives colliders their tie to the engine's physics system and their world-scaled shapes. The
 * lifecycle hooks forward to PhysicsSystem and do nothing when the engine has none.
 * PhysicsSystem::makeBody calls shape() once for each body, so a body keeps the size it was made
 * with.
 */
#include "eng/Collider.h"

#include <algorithm>
#include <cmath>

#include "eng/Physics.h"
#include "eng/SceneObject.h"

namespace eng {

namespace {
// The object's scale in the world (parents' scales multiplied, rotations left out).
Vec3 worldScale(const SceneObject& o) {
    Vec3 s = o.localScale();
    for (SceneObject* p = o.parent(); p; p = p->parent()) {
        Vec3 ps = p->localScale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

void Collider::onEnabled() {
    if (PhysicsSystem* p = PhysicsSystem::find(engine())) p->colliderLive(*this);
}

void Collider::onDisabled() {
    if (PhysicsSystem* p = PhysicsSystem::find(engine())) p->colliderStoppedLive(*this);
}

void Collider::onDestroyed() {
    if (PhysicsSystem* p = PhysicsSystem::find(engine())) p->colliderDestroyed(*this);
    body_ = kNoBody;
}

Shape BoxCollider::shape() const {
    Vec3 s = worldScale(object());
    return Shape::box({size.x * s.x * 0.5f, size.y * s.y * 0.5f, size.z * s.z * 0.5f});
}

Shape SphereCollider::shape() const {
    Vec3 s = worldScale(object());
    return Shape::sphere(radius * std::max({s.x, s.y, s.z}));
}

// The radius follows the wider of x and z, the height follows y: radius 0.5 and height 2 at scale
// (1, 2, 3) give 1.5 and 4.
Shape CapsuleCollider::shape() const {
    Vec3 s = worldScale(object());
    return Shape::capsule(radius * std::max(s.x, s.z), height * s.y);
}

}  // namespace eng
