#pragma once
// The main menu: animated buttons, the settings panel with the music and sound switches,
// the quit dialog, sharing, and the way into the two campaigns.
#include "eng/Component.h"

namespace game {

class ControlBackground : public eng::Component {
public:
    // Which campaign the screens after the menu serve: true is campaign 1, false campaign 2.
    static bool isDryScene;

    void onCreated() override;
};

}  // namespace game
