/*
 * Spins the object about its own vertical axis, and sets the engine's time scale to 1 at start.
 */
#include "combat/rotatorGuns.h"

#include "eng/Engine.h"

namespace game {

void rotatorGuns::onStarted() {
    engine().time().setTimeScale(1);
}

void rotatorGuns::onFrame() {
    const float deg = rotation_speed * engine().time().frameTime();
    object().setRotation(object().rotation() * eng::Quat::axisAngle({0, 1, 0}, deg));
}

}  // namespace game
