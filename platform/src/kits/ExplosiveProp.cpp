/*
 * Takes damage until the hit points run out, then waits burstDelay and bursts, hurting and pushing
 * what lies within radius. Both damage methods end in applyDamage, where lit_ lets the fuse start
 * only once. A burst can light other props nearby, which then run their own delay.
 */
#include "eng/kits/ExplosiveProp.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "eng/Engine.h"
#include "eng/JsonFloat.h"
#include "eng/Physics.h"
#include "eng/Rigidbody.h"

namespace eng::kits {

void ExplosiveProp::applyDamage(float amount) {
    if (lit_ || !std::isfinite(amount)) return;
    hitPoints -= amount;
    if (hitPoints > 0) return;
    lit_ = true;
    startRoutine(burstLater());
}

void ExplosiveProp::receiveDamage(float amount, SceneObject*, bool) {
    applyDamage(amount);
}

Routine ExplosiveProp::burstLater() {
    co_await WaitSeconds{std::max(0.0f, burstDelay)};
    burst();
}

void ExplosiveProp::burst() {
    // Comes before the early return, so the prop goes even with no physics or no radius.
    engine().destroy(&object());
    PhysicsSystem* physics = PhysicsSystem::find(engine());
    if (!physics || !(radius > 0)) return;
    const Vec3 c = object().position();
    for (SceneObject* o : physics->overlapSphere(c, radius, kAllLayers, false)) {
        if (o == &object()) continue;
        const Vec3 to = o->position() - c;
        const float d = to.length();
        if (d > 1e-4f) {
            // Whatever the ray meets first shields the objects behind it. An object at the very
            // centre gives no direction to cast in and skips this test.
            auto seen = physics->raycast(c, to, d + 0.5f, kDefaultRayLayers, false, &object());
            if (!seen || seen->object != o) continue;
        }
        // Linear falloff: with damage 100 and radius 4, an object 1 away takes 75 and one at 4 or
        // beyond takes 0.
        const float amount = damage * std::clamp(1 - d / radius, 0.0f, 1.0f);
        if (DamageReceiver* r = findDamageReceiver(*o); r && r->takesDamage())
            r->receiveDamage(amount, &object(), false);
        if (auto* rb = o->get<Rigidbody>(); rb && rb->dynamic())
            physics->addExplosionForce(*o, force * rb->mass, c, radius, 1);
    }
}

void ExplosiveProp::dumpState(nlohmann::json& entry) const {
    entry["hit_points"] = jsonFloat(hitPoints);
}

}  // namespace eng::kits
