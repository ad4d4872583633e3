/*
 * Using the supply refills those of the player's weapons that are live and skips the others.
 */
#include "eng/kits/AmmoSupply.h"

#include "eng/kits/PlayerWeapon.h"

namespace eng::kits {

void AmmoSupply::use(FirstPersonPlayer& player) {
    for (PlayerWeapon* w : PlayerWeapon::weaponsOf(player))
        if (w->live()) w->refill();
}

}  // namespace eng::kits
