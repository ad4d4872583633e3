/*
 * Each handler hands its dialog to one shared loop, so switching needs no record of which dialog
 * was open before; the menu panels are set separately because that loop leaves them alone.
 */
#include "shop/ShopDialogs.h"

#include "levels/ShowAll.h"

namespace game {

void ShopDialogs::only(eng::SceneObject* shown) const {
    for (eng::SceneObject* d : {setting, coins, selections, weapons})
        setActiveIfSet(d, d == shown);
}

void ShopDialogs::settings() const {
    only(setting);
}

void ShopDialogs::menu() const {
    only(coins);
    setActiveIfSet(borderMenu, true);
}

void ShopDialogs::selectCoins() const {
    only(coins);
}

void ShopDialogs::weaponsWindow() const {
    only(weapons);
}

void ShopDialogs::startSelection() const {
    setActiveIfSet(mainPanel, true);
    setActiveIfSet(borderMenu, false);
    only(selections);
}

}  // namespace game
