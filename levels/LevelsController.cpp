/*
 * Builds the names "Level1" to "Level10", looks each up on its own object and skips those the
 * object does not carry.
 */
#include "levels/LevelsController.h"

#include <string>

#include "eng/SceneObject.h"

namespace game {

int LevelsController::levelNo = 0;

void LevelsController::onStarted() {
    if (levelNo < 1 || levelNo > 10) return;  // the scene's own enabled states stay
    for (int k = 1; k <= 10; ++k) {
        if (eng::Component* script = object().getByTypeName("Level" + std::to_string(k)))
            script->setEnabled(k == levelNo);
    }
}

}  // namespace game
