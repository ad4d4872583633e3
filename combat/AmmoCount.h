#pragma once
// On every weapon object: late in each frame while its weapon is in hand, it publishes the
// magazine's cartridges and the spare ammunition for the HUD.
#include "eng/Component.h"
#include "eng/kits/PlayerWeapon.h"

namespace game {

class AmmoCount : public eng::Component {
public:
    static int bull_left;                       // cartridges left in the magazine
    static int amoo_curr;                       // spare ammunition
    eng::kits::PlayerWeapon* weapon = nullptr;  // its object's, taken at start

    void onStarted() override;
    void onLateFrame() override;
};

}  // namespace game
