/*
 * Keeps a six-way weapon choice in the preference store and repaints objects and tiles from it on
 * each frame, so a changed stored index shows up without a pick.
 */
#include "shop/weaponPerchase.h"

#include "eng/Engine.h"
#include "eng/Image.h"
#include "foundation/PrefKeys.h"
#include "shop/ShopUi.h"

namespace game {

eng::SceneObject* weaponPerchase::objectAt(int index) const {
    // Sniper is 2 and bow is 3, as in the pick handlers, not as in the header's field order;
    // tileAt must match.
    eng::SceneObject* const objects[kWeapons] = {akObject,  m6Object,     sniperObject,
                                                 bowObject, pistolObject, KatanaObject};
    return objects[index];
}

eng::Image* weaponPerchase::tileAt(int index) const {
    eng::Image* const tiles[kWeapons] = {ak47, m66, sniper5, bow5, pistaol5, katana5};
    return tiles[index];
}

void weaponPerchase::onStarted() {
    buttony = object().get<eng::Image>();
}

void weaponPerchase::showOnly(int index) {
    for (int i = 0; i < kWeapons; ++i)
        setActiveIfSet(objectAt(i), i == index);
}

void weaponPerchase::pick(int index) {
    coun = index;
    engine().store().setInt(keys::count, index);
    engine().store().save();
    showOnly(index);
}

void weaponPerchase::onFrame() {
    const int count = engine().store().getInt(keys::count);
    for (int i = 0; i < kWeapons; ++i) {
        // A stored index outside 0 to 5 matches nothing: the objects stay as they are and the
        // tiles turn normal.
        if (count == i) showOnly(i);
        if (eng::Image* tile = tileAt(i)) tile->color = count == i ? highlighted : normal;
    }
}

}  // namespace game
