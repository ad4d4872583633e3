/*
 * Turns key input into a direction, speed and state that last between frames, then rotates, moves
 * and animates the character from them. The turn comes before the move, so each step already
 * follows the new facing.
 */
#include "combat/Player_Ctrl.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "eng/Engine.h"

namespace game {

eng::Quat rotateTowards(eng::Quat from, eng::Quat to, float maxDegrees) {
    float d = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    // A quaternion and its negative are the same rotation; flipping the sign picks the nearer one.
    if (d < 0) {  // the short way round
        to = {-to.x, -to.y, -to.z, -to.w};
        d = -d;
    }
    const float angle = 2 * std::acos(std::min(1.0f, d)) * eng::kRadToDeg;
    // Returning early also keeps the sine below, used as a divisor, away from zero.
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    // Spherical interpolation by the share of the angle allowed.
    const float t = maxDegrees / angle;
    // theta is half the turning angle. For 90 degrees with 10 allowed, t is 0.111 and theta 45
    // degrees, giving weights of about 0.909 and 0.123.
    const float theta = std::acos(std::min(1.0f, d));
    const float s = std::sin(theta);
    const float a = std::sin((1 - t) * theta) / s, b = std::sin(t * theta) / s;
    return eng::Quat{from.x * a + to.x * b, from.y * a + to.y * b, from.z * a + to.z * b,
                     from.w * a + to.w * b}
        .normalized();
}

void Player_Ctrl::onStarted() {
    animation = object().get<eng::AnimationPlayer>();
}

void Player_Ctrl::onFrame() {
    const eng::Input& in = engine().input();
    const float v = in.axis("Vertical"), h = in.axis("Horizontal");
    using eng::Key;
    // The arrow keys move the axes too, but only the letter keys steer this character.
    if (in.held(Key::A) || in.held(Key::D) || in.held(Key::W) || in.held(Key::S)) {
        lookDirection = eng::Vec3{0, 0, 1} * v + eng::Vec3{1, 0, 0} * h;
        Speed = WalkSpeed;
        PS = PlayerState::Walk;
        if (in.held(Key::LeftShift) || in.held(Key::RightShift)) {
            PS = PlayerState::Run;
            Speed = RunSpeed;
        }
    }
    // Coming after the key test, this also idles the character when held keys cancel out on both
    // axes. Releasing the letters alone does not stop it while an axis is still non-zero.
    if (v == 0 && h == 0 && PS != PlayerState::Idle) {
        PS = PlayerState::Idle;
        Speed = 0;
    }
    // A zero direction looks along the world's forward axis.
    object().setRotation(rotateTowards(object().rotation(), eng::Quat::lookRotation(lookDirection),
                                       kMaxTurnPerFrame));
    // At speed 3 a frame of 0.02 seconds moves it 0.06 units.
    object().translate(object().forward() * (Speed * engine().time().frameTime()));
    if (!animation) return;
    switch (PS) {
        case PlayerState::Walk:
            animation->crossFade(Walk_Ani, kFadeSeconds);
            break;
        case PlayerState::Run:
            animation->crossFade(Run_Ani, kFadeSeconds);
            break;
        default:
            animation->crossFade(Idle_Ani, kFadeSeconds);
            break;
    }
}

void Player_Ctrl::dumpState(nlohmann::json& entry) const {
    entry["state"] = static_cast<int>(PS);
}

}  // namespace game
