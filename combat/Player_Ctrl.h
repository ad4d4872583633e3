#pragma once
// A keyboard-driven character (the hostage walking with the player's keys): W, A, S or D
// set its direction from the raw axes and make it walk, Shift run; with both axes at rest
// it idles. It turns toward its direction by at most 10 degrees a frame, moves along its own
// forward axis in game time, and cross-fades its clips.
#include <string>

#include "eng/AnimationPlayer.h"
#include "eng/Component.h"
#include "eng/Math.h"

namespace game {

enum class PlayerState { Idle = 0, Walk = 1, Run = 2, Attack = 3, Dead = 4 };

class Player_Ctrl : public eng::Component {
public:
    static constexpr float kMaxTurnPerFrame = 10;  // degrees
    static constexpr float kFadeSeconds = 0.2f;

    PlayerState PS = PlayerState::Idle;
    eng::Vec3 lookDirection;
    float Speed = 0;
    float WalkSpeed = 3;
    float RunSpeed = 6;
    eng::AnimationPlayer* animation = nullptr;  // the object's, taken at start
    std::string Idle_Ani, Walk_Ani, Run_Ani;

    void onStarted() override;
    void onFrame() override;
    void dumpState(nlohmann::json& entry) const override;
};

// `from` turned toward `to` by at most `maxDegrees`.
eng::Quat rotateTowards(eng::Quat from, eng::Quat to, float maxDegrees);

}  // namespace game
