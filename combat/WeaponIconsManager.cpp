/*
 * Polls the published weapon name, counts and pick-up flag and switches the HUD objects to match.
 * Names are compared exactly, so an unlisted name hides all the weapon icons set here.
 */
#include "combat/WeaponIconsManager.h"

#include <string>

#include "combat/AmmoCount.h"
#include "combat/activatorGunner.h"
#include "eng/SceneObject.h"
#include "levels/KitAdditions.h"

namespace game {

namespace {
void setShown(eng::SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}
}  // namespace

void WeaponIconsManager::onStarted() {
    setShown(pickUp, false);
}

void WeaponIconsManager::onLateFrame() {
    const std::string& name = activatorGunner::Weapon_Name;
    setShown(AK47Image, name == "AK47");
    setShown(m191, name == "M1911");
    setShown(MP5Image, name == "MP5");
    setShown(m4, name == "M4");
    setShown(SniperImage, name == "Sniper");
    setShown(ShotgunImage, name == "Shotgun");
    setShown(KatanaImage, name == "Katana");
    setShown(Knife, name == "Knife");
    setShown(bullet_counterGame, name != "Katana" && name != "Knife");

    // Spare rounds come first: 90 spare and 30 in the magazine read "90/30".
    const std::string text =
        std::to_string(AmmoCount::amoo_curr) + "/" + std::to_string(AmmoCount::bull_left);
    // Only the chosen counter is written; the other keeps its earlier text.
    eng::Text* counter = name == "Frag Grenade" ? grenade_bullet_counter : bullet_counter;
    if (counter) counter->text = text;

    setShown(pickUp, FirstPersonPlayer::isHostage_picking);
}

}  // namespace game
