/*
 * Turns stored item-shop purchases into usable weapons at level start by pairing each preference
 * key with a scene object and setting haveWeapon on the PlayerWeapon component found there.
 */
#include "shop/weaponPanel.h"

#include "eng/Engine.h"
#include "eng/kits/PlayerWeapon.h"
#include "foundation/PrefKeys.h"

namespace game {

int weaponPanel::isAkpurchased = 0;

void weaponPanel::onStarted() {
    const eng::PreferenceStore& store = engine().store();
    const std::pair<const char*, eng::SceneObject*> grants[] = {{keys::Chainsaw, Chainsaw},
                                                                {keys::Shotgun, Shotgun},
                                                                {keys::Thumper, Thumper},
                                                                {keys::Revolver, Revolver}};
    for (auto [key, weapon] : grants) {
        // Only the int 1: a string the weapon selector stored under "Shotgun" reads as 0.
        if (store.getInt(key) != 1 || !weapon) continue;
        if (auto* w = weapon->get<eng::kits::PlayerWeapon>()) {
            // Later grants overwrite earlier ones: with the Shotgun and the Revolver both bought,
            // this ends on the Revolver, the last in the list.
            wepn_beh = w;
            w->haveWeapon = true;
        }
    }
}

}  // namespace game
