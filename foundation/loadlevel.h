#pragma once
#include "eng/Component.h"

namespace game {

// Goes straight on to the scene at build index 7 as soon as it starts.
class loadlevel : public eng::Component {
public:
    void onStarted() override;
};

}  // namespace game
