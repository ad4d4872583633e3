#pragma once
// Keeps the mouse cursor hidden and held in the window for looking; Escape lets it go and
// takes it back.
#include "eng/Component.h"

namespace game {

class HideMouse : public eng::Component {
public:
    bool MouseToggle = false;  // the cursor is hidden

    void onStarted() override;
    void onFrame() override;

private:
    void hide();
};

}  // namespace game
