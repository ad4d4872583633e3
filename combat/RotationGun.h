#pragma once
// A turret that spins about the world's vertical axis, `rotation_speed` degrees a second of
// game time.
#include "eng/Component.h"

namespace game {

class RotationGun : public eng::Component {
public:
    float rotation_speed = 0;
    void onFrame() override;
};

}  // namespace game
