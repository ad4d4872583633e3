/*
 * Creates the explosion effect at a point and books its destruction after kEffectSeconds. Without
 * an effect it returns null.
 */
#include "eng/kits/ImpactEffects.h"

#include "eng/Engine.h"

namespace eng::kits {

SceneObject* ImpactEffects::explosionAt(Vec3 position) {
    if (!explosionEffect) return nullptr;
    SceneObject* o = engine().instantiate(*explosionEffect, position, Quat{});
    if (o) engine().destroy(o, kEffectSeconds);
    return o;
}

}  // namespace eng::kits
