/*
 * Finds the component that takes damage for a struck object by walking up its parents, and turns
 * fractional damage into whole points.
 */
#include "eng/kits/DamageReceiver.h"

#include <algorithm>
#include <cmath>

#include "eng/SceneObject.h"

namespace eng::kits {

DamageReceiver* findDamageReceiver(SceneObject& object) {
    for (SceneObject* o = &object; o; o = o->parent())
        if (auto* r = o->get<DamageReceiver>()) return r;
    return nullptr;
}

int wholeDamage(float amount) {
    if (!std::isfinite(amount)) return 0;
    // The clamp keeps the result within int. Halves round away from zero, so 2.5 becomes 3.
    return static_cast<int>(std::lround(std::clamp(amount, -1e9f, 1e9f)));
}

}  // namespace eng::kits
