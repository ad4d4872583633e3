/*
 * Turns by speed times frame time: 90 degrees a second over 0.02 seconds gives 1.8.
 */
#include "combat/RotationGun.h"

#include "eng/Engine.h"

namespace game {

void RotationGun::onFrame() {
    const float deg = rotation_speed * engine().time().frameTime();
    object().setRotation(eng::Quat::axisAngle({0, 1, 0}, deg) * object().rotation());
}

}  // namespace game
