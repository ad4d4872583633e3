#pragma once
// A rescue volume: notices a hostage (tag "Hostage", a capsule collider) entering and
// leaving, switches its ControllerHostage on and off, and keeps two flags.
#include "eng/Component.h"

namespace game {

class TriggerHostage : public eng::Component {
public:
    static bool isPicked;      // a hostage is inside
    static bool isPicked_hos;  // a hostage entered since the volume started

    void onStarted() override;
    void onTriggerEntered(const eng::Contact& contact) override;
    void onTriggerExited(const eng::Contact& contact) override;
};

}  // namespace game
