/*
 * Moves a launched shot by casting a ray along each frame's step. A clear path moves it the full
 * step, while a hit stops it just short of the surface and ends the flight. launch() sets
 * velocity, gravity, impact behaviour and shooter together, and disabling the object ends the
 * flight. What happens on impact is left to the ProjectileCharge on the same object, if there is
 * one.
 */
#include "eng/kits/ProjectileFlight.h"

#include "eng/Engine.h"
#include "eng/Physics.h"
#include "eng/SceneObject.h"

namespace eng::kits {

void ProjectileFlight::launch(Vec3 v, bool withGravity, bool onImpact, SceneObject* from) {
    velocity = v;
    gravity = withGravity;
    detonateOnImpact = onImpact;
    shooter = from;
    flying_ = true;
}

void ProjectileFlight::onDisabled() {
    // Back in a pool: the next launch starts it again.
    flying_ = false;
}

void ProjectileFlight::onFrame() {
    const float dt = engine().time().frameTime();
    if (!flying_ || dt <= 0) return;
    if (gravity) velocity.y += PhysicsWorld::kGravity * dt;
    const Vec3 step = velocity * dt;
    const float length = step.length();
    if (length <= 0) return;
    ProjectileCharge* charge = object().get<ProjectileCharge>();
    const uint32_t mask = charge ? charge->flightMask() : kDefaultRayLayers;
    const Vec3 from = object().position();
    PhysicsSystem* physics = PhysicsSystem::find(engine());
    // The ray covers the whole step plus the stopping margin, so a fast shot does not skip through
    // a thin object between frames. The shooter is left out.
    auto hit = physics ? physics->raycast(from, step, length + kStopShort, mask, false, shooter)
                       : std::nullopt;
    if (!hit) {
        object().setPosition(from + step);
        return;
    }
    // A surface nearer than the margin gives 0, so the shot never moves backwards.
    const float travel = hit->distance > kStopShort ? hit->distance - kStopShort : 0;
    object().setPosition(from + step * (travel / length));
    // Cleared before impact(), so a new launch made from there would not be undone.
    flying_ = false;
    if (detonateOnImpact && charge) charge->impact();
}

}  // namespace eng::kits
