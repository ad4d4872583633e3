#pragma once
// A companion that walks after the player on the navigation mesh and idles beside him:
// within 4 units (between the two positions) its agent is switched off and it idles;
// further off the agent is on again, heading for the player, and it walks.
#include <cstddef>
#include <string>

#include "eng/Component.h"
#include "eng/NavAgent.h"

namespace eng {
class AnimationPlayer;
}

namespace game {

class followPlayer : public eng::Component {
public:
    static constexpr float kNearEnough = 4;

    std::string walk;  // clip names of the object's animation player
    std::string idle;
    eng::NavAgent* nav = nullptr;
    eng::SceneObject* Player = nullptr;  // the object tagged "Player" when empty

    void onFrame() override;

private:
    void playClip(const std::string& clip);
    // The object's animation player, looked up again only when the object gains components
    // (they are only ever added).
    eng::AnimationPlayer* anim_ = nullptr;
    size_t componentsSeen_ = 0;
};

}  // namespace game
