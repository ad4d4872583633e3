#pragma once
// A climbable edge: a trigger box on the same object. While its box collider is enabled and
// the player is inside, forward input lifts him in place (`climbSpeed` metres a second, up to
// the box's top); there he walks on at the height he reached.
#include "eng/Component.h"

namespace eng::kits {

class FirstPersonPlayer;

class ClimbingTrigger : public Component {
public:
    static constexpr const char* kTypeName = "ClimbingTrigger";
    float climbSpeed = 2;

    void onTriggerEntered(const Contact& contact) override;
    void onTriggerExited(const Contact& contact) override;
    void onFrame() override;

private:
    FirstPersonPlayer* inside_ = nullptr;
};

}  // namespace eng::kits
