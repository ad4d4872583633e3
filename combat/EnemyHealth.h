#pragma once
// An enemy's health bar that shows only while the camera (the object tagged "MainCamera")
// is within 20 units, turned to face it.
#include "eng/Component.h"
#include "eng/Image.h"

namespace game {

class EnemyHealth : public eng::Component {
public:
    static constexpr float kShowWithin = 20;

    int total_health = 0;
    eng::SceneObject* Healthbar = nullptr;
    eng::SceneObject* Player = nullptr;  // the camera, taken at start
    eng::Image* health_bar = nullptr;

    void onStarted() override;
    void onFrame() override;
};

}  // namespace game
