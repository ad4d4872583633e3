#pragma once
// The player body: walks from the "Vertical" / "Horizontal" axes relative to where it
// looks, turns from the mouse (CameraLook statics), casts a use ray from the camera, takes
// damage and, at 0 hit points, fades the screen out over 1.2 s of game time and reloads
// the scene. It moves kinematically: its position is set each frame, at the height it
// started at (the ground). Yaw turns the player object, pitch the camera.
//
// Frame step order: kitHooks().playerFrameBegin, movement and look (not while dead or
// paused), the use ray and kitHooks().playerUseRay.
#include "eng/Component.h"
#include "eng/Image.h"
#include "eng/Math.h"
#include "eng/kits/DamageReceiver.h"

namespace eng::kits {

class FirstPersonPlayer : public Component, public DamageReceiver {
public:
    static constexpr const char* kTypeName = "FirstPersonPlayer";
    static constexpr float kFadeSeconds = 1.2f;
    static constexpr float kMaxPitch = 85;

    int hitPoints = 100;  // never below 0
    int maxHitPoints = 100;
    float walkSpeed = 5;            // metres per second
    SceneObject* camera = nullptr;  // the child "Main Camera" when the scene leaves it empty
    float useReach = 3;             // metres
    Image* Health_bar = nullptr;    // the HUD bar; the game fills it
    bool invulnerable = false;      // takes no damage (the game sets it for a won level)

    // Absolute view in degrees (world conventions of Math.h); pitch is clamped to ±kMaxPitch.
    void setView(float yawDeg, float pitchDeg);
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Where view rays start and point: the camera's, or the player object's without one.
    Vec3 viewOrigin() const;
    Vec3 viewDirection() const;
    // What the use ray rested on in the last frame step.
    SceneObject* useTarget() const { return useTarget_; }
    // Uses what the use ray rests on (E does it too): an ammunition box refills the weapon.
    void Use();
    // The height the player walks at (a climbing edge raises it).
    float groundHeight() const { return groundY_; }
    void setGroundHeight(float y) { groundY_ = y; }
    // Keeps the player where he stands for his next move (a climb lifts him in place).
    void holdForClimb() { climbHold_ = true; }

    // Ignored once dead or while invulnerable.
    void takeDamage(int amount, SceneObject* attacker, bool melee);
    void receiveDamage(float amount, SceneObject* attacker, bool melee) override;
    bool takesDamage() const override { return !dead() && !invulnerable; }
    // Raises hit points up to maxHitPoints; ignored once dead.
    void heal(int amount);
    bool dead() const { return dead_; }
    // Screen fade of the death, 0..1.
    float fade() const { return fade_; }

    void onStarted() override;
    void onFrame() override;
    void dumpState(nlohmann::json& entry) const override;

private:
    void move(float dt);
    void look();
    void castUseRay();
    void die();
    Routine fadeOut();
    void applyView();

    float yaw_ = 0, pitch_ = 0;              // current view
    float targetYaw_ = 0, targetPitch_ = 0;  // where the mouse has turned it
    float groundY_ = 0;
    bool dead_ = false;
    bool climbHold_ = false;
    float fade_ = 0;
    SceneObject* useTarget_ = nullptr;
};

}  // namespace eng::kits
