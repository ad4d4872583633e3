#pragma once
// A weapon on show that spins about its own vertical axis, `rotation_speed` degrees a second
// of game time. Its screen follows a paused level, so it sets the time running again.
#include "eng/Component.h"

namespace game {

class rotatorGuns : public eng::Component {
public:
    float rotation_speed = 0;
    void onStarted() override;
    void onFrame() override;
};

}  // namespace game
