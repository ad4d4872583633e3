#pragma once
// The marker on a hostage that the rescue volume switches on while the hostage is inside.
#include "eng/Component.h"

namespace game {

class ControllerHostage : public eng::Component {};

}  // namespace game
