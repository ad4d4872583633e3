/*
 * Drives the player from input: each frame it turns the view, walks at a fixed height, then casts
 * a ray to find what can be used. Damage and healing work in whole hit points, and at zero die()
 * starts a fade that ends by loading the current scene again. Once dead_ is set, looking, walking,
 * using, damage and healing stop, though the use ray is still cast. The view has target angles and
 * smoothed angles, and applyView() writes the smoothed ones to the body and camera.
 */
#include "eng/kits/FirstPersonPlayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "eng/Engine.h"
#include "eng/Physics.h"
#include "eng/SceneObject.h"
#include "eng/kits/AmmoSupply.h"
#include "eng/kits/CameraLook.h"
#include "eng/kits/KitHooks.h"

namespace eng::kits {

namespace {
constexpr float kDegreesPerPixel = 0.1f;  // at sensitivity 1
}

void FirstPersonPlayer::onStarted() {
    // Runs before the camera, height and angles are read, so changes the hook makes to them count.
    kitHooks().playerStarting(*this);
    if (!camera) camera = object().findChild("Main Camera");
    groundY_ = object().position().y;
    yaw_ = targetYaw_ = object().rotation().yaw();
    pitch_ = targetPitch_ =
        camera ? std::clamp(camera->rotation().pitch(), -kMaxPitch, kMaxPitch) : 0;
    applyView();
}

void FirstPersonPlayer::onFrame() {
    kitHooks().playerFrameBegin(*this);
    if (hitPoints <= 0 && !dead_) die();  // lowered by other code
    const float dt = engine().time().frameTime();
    if (!dead_ && dt > 0) {
        look();
        move(dt);
    }
    castUseRay();
}

void FirstPersonPlayer::look() {
    Vec3 d = engine().input().mouseDelta();
    // The exact comparison works because the end of this method snaps the angles onto their
    // targets.
    if (d.x == 0 && d.y == 0 && yaw_ == targetYaw_ && pitch_ == targetPitch_) return;
    const float scale = CameraLook::sensitivity * kDegreesPerPixel;
    targetYaw_ += d.x * scale;
    targetPitch_ = std::clamp(targetPitch_ + d.y * scale, -kMaxPitch, kMaxPitch);
    float k = CameraLook::smoothSpeed;
    // A value outside 0 to 1, or NaN, turns smoothing off. With 0.5, a gap of 10 degrees shrinks
    // to 5, then 2.5, one step per call.
    if (!(k > 0 && k < 1)) k = 1;
    yaw_ += (targetYaw_ - yaw_) * k;
    pitch_ += (targetPitch_ - pitch_) * k;
    // The steps get smaller without arriving, so the last bit is closed here.
    if (std::abs(targetYaw_ - yaw_) < 1e-3f) yaw_ = targetYaw_;
    if (std::abs(targetPitch_ - pitch_) < 1e-3f) pitch_ = targetPitch_;
    applyView();
}

void FirstPersonPlayer::move(float dt) {
    const Input& in = engine().input();
    const Quat heading = Quat::fromYawPitchRoll(yaw_, 0);
    Vec3 dir = heading.forward() * in.axis("Vertical") + heading.right() * in.axis("Horizontal");
    // Both axes at full give a length of about 1.41, which would make diagonal walking faster.
    // Shorter input keeps its partial speed.
    if (dir.length() > 1) dir = dir.normalized();
    if (climbHold_) dir = {};
    // The hold lasts for one move and has to be set again to stop the next.
    climbHold_ = false;
    Vec3 p = object().position() + dir * (walkSpeed * dt);
    p.y = groundY_;
    object().setPosition(p);
}

void FirstPersonPlayer::setView(float yawDeg, float pitchDeg) {
    // Current and target angles are set together, or smoothing would pull the view back to the old
    // target.
    yaw_ = targetYaw_ = yawDeg;
    pitch_ = targetPitch_ = std::clamp(pitchDeg, -kMaxPitch, kMaxPitch);
    applyView();
}

void FirstPersonPlayer::applyView() {
    // The body takes yaw only, so looking up or down never tilts it.
    object().setRotation(Quat::fromYawPitchRoll(yaw_, 0));
    if (camera) camera->setRotation(Quat::fromYawPitchRoll(yaw_, pitch_));
}

Vec3 FirstPersonPlayer::viewOrigin() const {
    return camera ? camera->position() : object().position();
}

Vec3 FirstPersonPlayer::viewDirection() const {
    return camera ? camera->forward() : Quat::fromYawPitchRoll(yaw_, pitch_).forward();
}

void FirstPersonPlayer::castUseRay() {
    // Cleared first, so a miss or absent physics leaves nothing to use. The hook below then
    // receives null.
    useTarget_ = nullptr;
    if (PhysicsSystem* p = PhysicsSystem::find(engine()))
        if (auto hit = p->raycast(viewOrigin(), viewDirection(), useReach, kDefaultRayLayers, false,
                                  &object()))
            useTarget_ = hit->object;
    kitHooks().playerUseRay(*this, useTarget_);
    if (engine().input().pressed(Key::E)) Use();
}

void FirstPersonPlayer::Use() {
    if (dead_ || !useTarget_) return;
    if (auto* supply = useTarget_->get<AmmoSupply>()) supply->use(*this);
}

void FirstPersonPlayer::takeDamage(int amount, SceneObject*, bool) {
    if (dead_ || invulnerable || amount <= 0) return;
    hitPoints = std::max(0, hitPoints - amount);
    if (hitPoints <= 0) die();
}

void FirstPersonPlayer::receiveDamage(float amount, SceneObject* attacker, bool melee) {
    takeDamage(wholeDamage(amount), attacker, melee);
}

void FirstPersonPlayer::heal(int amount) {
    if (dead_ || amount <= 0) return;
    hitPoints = std::min(maxHitPoints, hitPoints + amount);
}

void FirstPersonPlayer::die() {
    dead_ = true;
    startRoutine(fadeOut());
}

Routine FirstPersonPlayer::fadeOut() {
    // Frame by frame in game time, so a paused game (time scale 0) holds the fade.
    double elapsed = 0;
    // The tolerance keeps rounding in the summed frame times from costing one more frame.
    while (elapsed < kFadeSeconds - 1e-6) {
        co_await WaitFrame{};
        elapsed += engine().time().frameTime();
        fade_ = std::min(1.0f, float(elapsed / kFadeSeconds));
    }
    fade_ = 1;
    engine().loadScene(engine().sceneName());
}

void FirstPersonPlayer::dumpState(nlohmann::json& entry) const {
    Component::dumpState(entry);
    entry["hit_points"] = hitPoints;
}

}  // namespace eng::kits
