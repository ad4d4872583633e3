#pragma once
// The player's effect spawner: an explosion effect (template "Explosion") where a blast
// goes off, removed after kEffectSeconds of game time.
#include "eng/Component.h"
#include "eng/Math.h"
#include "eng/ObjectTemplate.h"

namespace eng::kits {

class ImpactEffects : public Component {
public:
    static constexpr const char* kTypeName = "ImpactEffects";
    static constexpr double kEffectSeconds = 2;
    const ObjectTemplate* explosionEffect = nullptr;

    // The effect's object, or nullptr without a template.
    SceneObject* explosionAt(Vec3 position);
};

}  // namespace eng::kits
