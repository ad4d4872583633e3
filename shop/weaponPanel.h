#pragma once
// In a level: arms the player with the item-shop weapons bought for this level, the ones
// whose key ("Chainsaw", "Shotgun", "Thumper", "Revolver") holds exactly the int 1.
#include "eng/Component.h"

namespace eng {
class SceneObject;
namespace kits {
class PlayerWeapon;
}
}  // namespace eng

namespace game {

class weaponPanel : public eng::Component {
public:
    static int isAkpurchased;  // not read or written

    eng::SceneObject* Chainsaw = nullptr;
    eng::SceneObject* Shotgun = nullptr;
    eng::SceneObject* Revolver = nullptr;
    eng::SceneObject* Thumper = nullptr;
    eng::kits::PlayerWeapon* wepn_beh = nullptr;  // the weapon last made available

    void onStarted() override;
};

}  // namespace game
