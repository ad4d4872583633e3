/*
 * Asks the engine for a fixed scene on start, without a progress display.
 */
#include "foundation/loadlevel.h"

#include "eng/Engine.h"
#include "foundation/Scenes.h"

namespace game {

void loadlevel::onStarted() {
    engine().loadScene(scenes::kLoadlevelTargetIndex);
}

}  // namespace game
