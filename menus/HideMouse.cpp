#include "menus/HideMouse.h"

#include "eng/Engine.h"

namespace game {

// Locked first, then confined: confined is the one in force.
void HideMouse::hide() {
    eng::Input& in = engine().input();
    in.setCursorLock(eng::CursorLock::Locked);
    in.setCursorLock(eng::CursorLock::Confined);
    in.setCursorVisible(false);
}

void HideMouse::onStarted() {
    MouseToggle = true;
    hide();
}

// Applied again every frame, so whatever else touched the cursor, this holds.
void HideMouse::onFrame() {
    eng::Input& in = engine().input();
    if (in.pressed(eng::Key::Escape)) MouseToggle = !MouseToggle;
    if (MouseToggle) {
        hide();
    } else {
        in.setCursorLock(eng::CursorLock::None);
        in.setCursorVisible(true);
    }
}

}  // namespace game
