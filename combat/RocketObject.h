#pragma once
// The fuse of a rocket or grenade: once more than `fuseTimeAmt` seconds of game time have
// passed since the object was last enabled, it sets off its charge (every frame after that
// it only lowers the charge's hit points further).
#include "combat/Explosiverocket.h"
#include "eng/Component.h"

namespace game {

class RocketObject : public eng::Component {
public:
    float fuseTimeAmt = 3;
    float startTime = 0;
    Explosiverocket* charge = nullptr;     // found at start
    eng::SceneObject* launcher = nullptr;  // nothing depends on it

    void onEnabled() override;
    void onStarted() override;
    void onFrame() override;
};

}  // namespace game
