#pragma once
// The help shown on first use: it stands the game still while it is up, and the A key walks
// `player1` along the waypoints, one per press, while the help is open.
#include <vector>

#include "eng/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class HelpTutorial : public eng::Component {
public:
    std::vector<eng::SceneObject*> waypoints;
    float m_speed = 1;  // units per second along the waypoints
    eng::SceneObject* player1 = nullptr;
    int i = 0;            // the waypoint reached or being moved to
    bool moving = false;  // a move was started; only Exit_btn clears it
    eng::SceneObject* Help_dialog = nullptr;

    void onStarted() override;
    void onFrame() override;

    void Exit_btn();
    void NverShow();
    void next_btn() {}
};

}  // namespace game
