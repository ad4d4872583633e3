/*
 * Shows or hides the bar by the camera's distance from the enemy, not from the bar; exactly 20
 * units still shows it.
 */
#include "combat/EnemyHealth.h"

#include "eng/Engine.h"

namespace game {

void EnemyHealth::onStarted() {
    Player = engine().findWithTag("MainCamera");
}

void EnemyHealth::onFrame() {
    if (!Player || !Healthbar) return;
    const eng::Vec3 eye = Player->position();
    if (eng::distance(eye, object().position()) <= kShowWithin) {
        Healthbar->lookAt(eye);
        Healthbar->setActive(true);
    } else {
        Healthbar->setActive(false);
    }
}

}  // namespace game
