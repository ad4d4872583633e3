#include "menus/ControlBackground.h"

namespace game {

bool ControlBackground::isDryScene = false;

// Every visit to the main menu starts without a campaign chosen.
void ControlBackground::onCreated() {
    isDryScene = false;
}

}  // namespace game
