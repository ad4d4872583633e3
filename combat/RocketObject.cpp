/*
 * Times the fuse from the latest enable, so a rocket reused from a pool gets a full count; without
 * a charge nothing happens.
 */
#include "combat/RocketObject.h"

#include "eng/Engine.h"
#include "eng/SceneObject.h"

namespace game {

void RocketObject::onEnabled() {
    startTime = static_cast<float>(engine().time().gameTime());
}

void RocketObject::onStarted() {
    charge = object().get<Explosiverocket>();
}

void RocketObject::onFrame() {
    if (charge && engine().time().gameTime() > double(startTime) + fuseTimeAmt)
        charge->ApplyDamage(charge->hitPoints + 1);
}

}  // namespace game
