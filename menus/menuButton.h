#pragma once
// Marks a menu button in the scene; it has no behaviour of its own.
#include "eng/Component.h"

namespace game {

class menuButton : public eng::Component {};

}  // namespace game
