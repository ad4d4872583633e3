#pragma once
// On every weapon object: while it runs (its weapon is in hand) it publishes its object's
// name for the HUD. Inactive weapons do not run, so the name is that of the last one active.
#include <string>

#include "eng/Component.h"

namespace game {

class activatorGunner : public eng::Component {
public:
    static std::string Weapon_Name;
    void onFrame() override;
};

}  // namespace game
