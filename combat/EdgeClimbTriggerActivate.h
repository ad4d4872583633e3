#pragma once
// Switches on a climbing trigger when anything enters this trigger volume.
#include "eng/Collider.h"
#include "eng/Component.h"

namespace game {

class EdgeClimbTriggerActivate : public eng::Component {
public:
    eng::BoxCollider* triggerToActivate = nullptr;
    void onTriggerEntered(const eng::Contact& contact) override;
};

}  // namespace game
