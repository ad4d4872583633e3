#pragma once
// A marker on hostage objects, there to be found, enabled and disabled.
#include "eng/Component.h"

namespace game {

class GetHostage : public eng::Component {};

}  // namespace game
