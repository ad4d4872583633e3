/*
 * Enables the assigned box collider on entry; nothing here disables it again.
 */
#include "combat/EdgeClimbTriggerActivate.h"

namespace game {

void EdgeClimbTriggerActivate::onTriggerEntered(const eng::Contact&) {
    if (triggerToActivate) triggerToActivate->setEnabled(true);
}

}  // namespace game
