#pragma once
// The flight of a launched rocket or thrown grenade: the weapon that launched it adds this
// (a projectile nobody launched stays where it is). Each frame of game time it moves by its
// velocity (gravity pulling a thrown one), swept by a ray against its charge's mask so fast
// rockets pass through nothing; the shooter is passed. Meeting a collider it stops 0.3 short
// of it and, when it sets off on impact, tells its charge.
#include <cstdint>

#include "eng/Component.h"
#include "eng/Math.h"

namespace eng::kits {

// What a projectile carries (the game's rocket charge).
class ProjectileCharge {
public:
    virtual ~ProjectileCharge() = default;
    // Layers the flight's ray meets.
    virtual uint32_t flightMask() const = 0;
    virtual void impact() = 0;
};

class ProjectileFlight : public Component {
public:
    static constexpr const char* kTypeName = "ProjectileFlight";
    static constexpr float kStopShort = 0.3f;

    Vec3 velocity;
    bool gravity = false;
    bool detonateOnImpact = true;
    SceneObject* shooter = nullptr;

    void launch(Vec3 velocity, bool gravity, bool detonateOnImpact, SceneObject* shooter);
    bool flying() const { return flying_; }

    void onDisabled() override;
    void onFrame() override;

private:
    bool flying_ = false;
};

}  // namespace eng::kits
