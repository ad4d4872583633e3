/*
 * Counts down a prop's hit points and destroys its object once they reach zero.
 */
#include "eng/kits/BreakableProp.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "eng/Engine.h"
#include "eng/JsonFloat.h"

namespace eng::kits {

void BreakableProp::applyDamage(float amount) {
    // Hits after the break are ignored, so destroy is asked for once; a NaN would otherwise stay
    // in hitPoints for good.
    if (broken_ || !std::isfinite(amount)) return;
    hitPoints -= amount;
    if (hitPoints > 0) return;
    broken_ = true;
    engine().destroy(&object());
}

void BreakableProp::receiveDamage(float amount, SceneObject*, bool) {
    applyDamage(amount);
}

void BreakableProp::dumpState(nlohmann::json& entry) const {
    entry["hit_points"] = jsonFloat(hitPoints);
}

}  // namespace eng::kits
