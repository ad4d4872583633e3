/*
 * Drives a gun shop screen from the preference store: start-up grants two guns and shows the
 * shotgun, a pick repaints the screen for one gun, and a purchase moves coins and an ownership
 * string in the store. Ownership is read back from the store when needed instead of being cached
 * in the object, so picks and purchases cannot disagree about it. The gun table, pictures and
 * buttons are indexed by the same enum. The dialog handlers pass the object's pointers to
 * ShopDialogs and then play the click.
 */
#include "shop/WeaponSelector.h"

#include "eng/Engine.h"
#include "eng/Image.h"
#include "foundation/PrefKeys.h"
#include "foundation/SoundRules.h"
#include "foundation/StoreMath.h"
#include "shop/ShopDialogs.h"
#include "shop/ShopUi.h"

namespace game {

// Rows follow the order of the Gun enum, since a Gun is used directly as the index: kShotgun is 3
// and picks the fourth row. The third column is the exact string that means owned when stored
// under the key.
const WeaponSelector::GunInfo WeaponSelector::kGuns[kGunCount] = {
    {"Modern M4", keys::M4, "Eqm4"},
    {"Modern AK47", keys::Ak47, "Eqak"},
    {"Modern SNIPER", keys::Sniper, "Eqsniper"},
    {"Modern SHOT GUN", keys::Shotgun, "Eqshot"},
    {"Modern M1911", keys::M1911, "Eqm1"},
    {"Modern MP5", keys::MP5, "Eqmp"},
};

bool WeaponSelector::owned(Gun g) const {
    // An int stored under the same key by the item shop is no string, so it is not owned here.
    return engine().store().getString(kGuns[g].key) == kGuns[g].owned;
}

eng::SceneObject* WeaponSelector::picture(Gun g) const {
    eng::SceneObject* const pictures[kGunCount] = {m4_image,      ak47_image,  sniper_image,
                                                   shotgun_image, m1911_image, mp5_image};
    return pictures[g];
}

// The M1911 and the MP5 have no button; setActiveIfSet skips their null entries, so callers need
// no special case.
eng::SceneObject* WeaponSelector::getButton(Gun g) const {
    eng::SceneObject* const buttons[kGunCount] = {get_btn_m4,      watch_btn_ak, Get_btn_sniper,
                                                  get_btn_shotgun, nullptr,      nullptr};
    return buttons[g];
}

// Meant for the M4, sniper and shotgun. Other guns fall through to the shotgun's price, so showGun
// tests for the AK-47 before asking.
int WeaponSelector::priceOf(Gun g) const {
    return g == kM4 ? m4_coins : g == kSniper ? sniper_coins : shotgun_coins;
}

void WeaponSelector::setBadge(const std::string& sprite) {
    if (eq_not) eq_not->sprite = sprite;
}

void WeaponSelector::onStarted() {
    for (eng::SceneObject* o : {army, building, assault, green})
        setActiveIfSet(o, false);
    setActiveIfSet(Weapons_Dialog, true);
    setText(need_coins, "");
    setText(weapon_name, "Modern Shot Gun");
    eng::PreferenceStore& store = engine().store();
    // Written at each start, so that owned() holds for these two guns and showGun takes its owned
    // branch for them.
    store.setString(keys::MP5, kGuns[kMp5].owned);
    store.save();
    store.setString(keys::M1911, kGuns[kM1911].owned);
    store.save();
    // The first three buttons are only ever hidden here; the shotgun's is set both ways.
    for (Gun g : {kM4, kAk47, kSniper})
        if (owned(g)) {
            setText(need_coins, "");
            setActiveIfSet(getButton(g), false);
        }
    if (owned(kShotgun)) setText(need_coins, "");
    setActiveIfSet(get_btn_shotgun, !owned(kShotgun));
    for (Gun g : {kM4, kMp5, kSniper, kAk47})
        setActiveIfSet(picture(g), false);
    setActiveIfSet(shotgun_image, true);
}

void WeaponSelector::onFrame() {
    setText(current_coins, std::to_string(engine().store().getInt(keys::coins)));
}

void WeaponSelector::showGun(Gun g) {
    // The other guns' buttons are hidden first, so that one left from the previous pick cannot
    // stay beside the new gun.
    for (Gun other : {kM4, kAk47, kSniper, kShotgun})
        if (other != g) setActiveIfSet(getButton(other), false);
    setText(weapon_name, kGuns[g].name);
    for (int i = 0; i < kGunCount; ++i)
        setActiveIfSet(picture(static_cast<Gun>(i)), i == g);
    if (owned(g)) {
        setActiveIfSet(getButton(g), false);
        setBadge(equiped);
        setText(need_coins, "");
        return;
    }
    // From here on a gun needs a button and an offer; these two have neither, so the label and
    // badge stay as they were.
    if (g == kM1911 || g == kMp5) return;
    setActiveIfSet(getButton(g), true);
    setText(need_coins, g == kAk47 ? "Watch Video to get weapon"
                                   : "REQUIRED COINS: " + std::to_string(priceOf(g)));
    setBadge(Not_equiped);
}

void WeaponSelector::M4() {
    showGun(kM4);
}
void WeaponSelector::AK_47() {
    showGun(kAk47);
}
void WeaponSelector::Sniper() {
    showGun(kSniper);
}
void WeaponSelector::Shot_Gun() {
    showGun(kShotgun);
}
void WeaponSelector::M1991() {
    showGun(kM1911);
}
void WeaponSelector::MP5() {
    showGun(kMp5);
}

void WeaponSelector::buy(Gun g) {
    // A gun bought before is not paid again.
    if (owned(g)) return;
    eng::PreferenceStore& store = engine().store();
    const int price = priceOf(g);
    // A balance equal to the price is enough: 300 coins for a 300-coin gun passes and leaves 0.
    if (store.getInt(keys::coins) < price) {
        startRoutine(notEnough());
        return;
    }
    if (g == kShotgun) setActiveIfSet(getButton(g), false);
    setBadge(equiped);
    setText(need_coins, "");
    if (g != kShotgun) setActiveIfSet(getButton(g), false);
    addToStoredInt(store, keys::coins, -price);
    store.setString(kGuns[g].key, kGuns[g].owned);
    store.save();
}

void WeaponSelector::Get_m4() {
    buy(kM4);
}
void WeaponSelector::Get_sniper() {
    buy(kSniper);
}
void WeaponSelector::Get_shotgun() {
    buy(kShotgun);
}

// Each refused press runs its own: the label clears two seconds after that press.
eng::Routine WeaponSelector::notEnough() {
    setText(not_enough_coins, "Not Enough coins");
    co_await eng::WaitSeconds{2};
    setText(not_enough_coins, "");
}

void WeaponSelector::OpenURl() {
    engine().openUrl(AdsURL);
}

void WeaponSelector::Thornby() {
    engine().openUrl(thornbyLink);
}

ShopDialogs WeaponSelector::dialogs() const {
    // The order must match the fields of ShopDialogs. They share one pointer type, so two swapped
    // entries would still compile and open the wrong dialog.
    return {setting_Dialog, coins_Dialog, Selections_Dialog,
            Weapons_Dialog, borderMenu,   mainPaneel};
}

void WeaponSelector::Settings() {
    dialogs().settings();
    Play_clip();
}

void WeaponSelector::menu() {
    for (eng::SceneObject* o : {army, building, assault, green})
        setActiveIfSet(o, false);
    dialogs().menu();
    Play_clip();
}

void WeaponSelector::Select_coins() {
    dialogs().selectCoins();
    Play_clip();
}

void WeaponSelector::Weapons_window() {
    dialogs().weaponsWindow();
    Play_clip();
}

void WeaponSelector::Start_Selection() {
    dialogs().startSelection();
    Play_clip();
}

void WeaponSelector::Play_clip() {
    playClick(engine().store(), audio_source, audioclip, ClickRule::Always);
}

}  // namespace game
