#pragma once
// The level director: when its scene starts it enables exactly one of the ten level scripts
// on its object, the one whose number the level selector chose.
#include "eng/Component.h"

namespace game {

class LevelsController : public eng::Component {
public:
    static int levelNo;  // 1..10, set by the level selector before the scene loads

    void onStarted() override;
};

}  // namespace game
