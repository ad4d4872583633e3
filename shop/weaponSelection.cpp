/*
 * Runs a weapon carousel over a fixed table, with coins and ownership held in the preference
 * store. Next and Back compute an index and hand it to show, which updates the model, name, bars
 * and either the price button or the equipped badge. BuyWeapon acts on the index that show left in
 * weapons_id, checks it against the store, then writes price and ownership. The table rows, price
 * list, model list and bought flags share one index, so their orders must agree.
 */
#include "shop/weaponSelection.h"

#include <nlohmann/json.hpp>

#include "eng/AudioSource.h"
#include "eng/Engine.h"
#include "eng/Image.h"
#include "foundation/AsynchronousLoad.h"
#include "foundation/PrefKeys.h"
#include "foundation/Scenes.h"
#include "foundation/SoundRules.h"
#include "foundation/StoreMath.h"
#include "menus/ControlBackground.h"
#include "shop/ShopUi.h"

namespace game {

// The shotgun's owned value differs from the others' on purpose: stored data relies on it.
const std::array<weaponSelection::Weapon, 9> weaponSelection::kWeapons = {{
    {"Pistol", nullptr, nullptr, 75, 200, 100, 0.097f},
    {"MP5", keys::IsMp5, "true", 27, 250, 100, 0.097f},
    {"M4", keys::IsM4, "true", 35, 250, 100, 0.101f},
    {"AK47", keys::IsAk47, "true", 35, 250, 100, 0.101f},
    {"SHOT GUN", keys::Isshotgun, "EQUIPED", 30, 300, 100, 1},
    {"Sniper Rifle", keys::IsSniper, "true", 500, 250, 1000, 0.7f},
    {"Machine Gun", keys::IsKatana, "true", 100, 600, 2, 0.75f},
    {"BOW", keys::IsBow, "true", 35, 200, 250, 0.4f},
    {"KNIFE", nullptr, nullptr, 35, 300, 1.65f, 0.55f},
}};

namespace {
// Back below the first weapon lands on this fixed index, whatever the carousel's length.
constexpr int kBackWrapIndex = 6;
}  // namespace

void weaponSelection::onStarted() {
    eng::PreferenceStore& store = engine().store();
    setText(currnt_coins, std::to_string(store.getInt(keys::coins)));
    playIn(Equiped_weapon);
    playOut(Buy_need_btn);
    // The click plays on the camera's source; a scene without that camera keeps its own.
    if (eng::SceneObject* camera = engine().find("Main Camera"))
        if (auto* source = camera->get<eng::AudioSource>()) audio_source = source;
    playMusic(store, musicBk, musicBk ? musicBk->clip : nullptr, MusicRule::WhenNotZero);
    for (eng::UiAnimation* a : bottm_buttons_Anim)
        playIn(a);
    playIn(title_weapon_Anim);
    setActiveIfSet(WeaponPaneel, true);

    weapons_id = 0;
    setText(Weapons_names, kWeapons[0].name);
    playOut(Buy_need_btn);
    const Weapon& pistol = kWeapons[0];
    weaponSpecs(pistol.damage, pistol.force, pistol.range, pistol.fireRate);
    // Activates the first model without hiding the others, which keep their scene state until show
    // runs.
    if (!weapons_objects.empty()) setActiveIfSet(weapons_objects[0], true);
}

// The index must lie in 0 to 8, as it is used unchecked. A null key counts as owned before the
// store is read, which covers the pistol and the knife.
bool weaponSelection::owned(int index) const {
    const Weapon& w = kWeapons[static_cast<size_t>(index)];
    return !w.key || engine().store().getString(w.key) == w.owned;
}

// An index past the end of the scene's list gives -1. Callers test the sign, so a negative entry
// also means no price, while an entry of 0 is still a price.
int weaponSelection::price(int index) const {
    if (index < 0 || index >= static_cast<int>(NeedScore.size())) return -1;
    return NeedScore[static_cast<size_t>(index)];
}

// Entries follow the rows of kWeapons, so the M4 (2) comes before the AK47 (3), unlike in the
// field declaration. Indexes 1 to 7 can be bought; 0 and 8 give null, which stops BuyWeapon.
bool* weaponSelection::boughtFlag(int index) {
    bool* flags[] = {nullptr, &IsMp5, &IsM4, &IsAk47, &Isshotgun, &IsSniper, &IsKatana, &IsBow};
    return index >= 1 && index <= 7 ? flags[index] : nullptr;
}

void weaponSelection::Next() {
    // With total_weapons at 9, index 8 leads to 9, which is not below 9, so the carousel returns
    // to 0.
    show(weapons_id + 1 < total_weapons ? weapons_id + 1 : 0);
}

void weaponSelection::Back() {
    show(weapons_id - 1 >= 0 ? weapons_id - 1 : kBackWrapIndex);
}

void weaponSelection::show(int index) {
    playIn(title_weapon_Anim);
    weapons_id = index;
    for (int i = 0; i < total_weapons; ++i)
        if (i < static_cast<int>(weapons_objects.size()))
            setActiveIfSet(weapons_objects[static_cast<size_t>(i)], i == index);
    // An index outside the table still changes weapons_id and the models, but leaves the name,
    // bars and buttons as they were.
    if (index >= 0 && index < static_cast<int>(kWeapons.size())) {
        const Weapon& w = kWeapons[static_cast<size_t>(index)];
        if (owned(index)) {
            playOut(Buy_need_btn);
            playIn(Equiped_weapon);
        } else if (int p = price(index); p >= 0) {
            setText(scoreNeedTxt, std::to_string(p));
            playIn(Buy_need_btn);
            playOut(Equiped_weapon);
        } else {
            // No price in the scene: nothing to buy it with, so neither the button nor the badge.
            setText(scoreNeedTxt, "");
            playOut(Buy_need_btn);
            playOut(Equiped_weapon);
        }
        setText(Weapons_names, w.name);
        weaponSpecs(w.damage, w.force, w.range, w.fireRate);
    }
    engine().logLine("weapon ID: " + std::to_string(index));
}

// The divisors are the largest values in the table, so the strongest weapon fills its bar. The
// pistol gives 75/500 = 0.15 for damage, 100/1000 = 0.1 for range and 200/600 = 0.33 for force;
// the table's fire rates already lie between 0 and 1.
void weaponSelection::weaponSpecs(float damage, float Force, float Range, float fireRate) {
    if (DamageBar) DamageBar->fillAmount = damage / 500;
    if (FirerateBar) FirerateBar->fillAmount = fireRate;
    if (RangeBar) RangeBar->fillAmount = Range / 1000;
    if (ForceBar) ForceBar->fillAmount = Force / 600;
}

void weaponSelection::BuyWeapon() {
    const int index = weapons_id;
    // Null outside 1 to 7, so testing the flag first keeps owned() below from being called with an
    // index outside the table.
    bool* flag = boughtFlag(index);
    const int p = price(index);
    // Always-owned weapons, weapons without a price, and weapons bought before cost nothing.
    if (!flag || p < 0 || owned(index)) return;
    eng::PreferenceStore& store = engine().store();
    if (store.getInt(keys::coins) < p) {
        // The message replaces the weapon panel; OK_btn closes the one and shows the other again,
        // while OpenDialogReward goes on to the store with the panel still hidden.
        playIn(NotEnough_COINS_Paneel);
        setActiveIfSet(WeaponPaneel, false);
        return;
    }
    addToStoredInt(store, keys::coins, -p);
    playOut(Buy_need_btn);
    playIn(Equiped_weapon);
    *flag = true;
    const Weapon& w = kWeapons[static_cast<size_t>(index)];
    store.setString(w.key, w.owned);
    // One save for the price and the weapon: a save between them could keep the one without
    // the other.
    store.save();
    if (index == 1) engine().logLine("MP5 got it");
    if (index == 4) engine().logLine("SHOT GUN");
}

void weaponSelection::OK_btn() {
    playOut(NotEnough_COINS_Paneel);
    setActiveIfSet(WeaponPaneel, true);
}

void weaponSelection::OpenDialogReward() {
    playOut(NotEnough_COINS_Paneel);
    setActiveIfSet(WeaponPaneel, false);
    playIn(StorePannel_Anim);
}

void weaponSelection::CloseDialogReward() {
    setActiveIfSet(WeaponPaneel, true);
    playOut(StorePannel_Anim);
}

void weaponSelection::Play_clip() {
    playClick(engine().store(), audio_source, audioclip, ClickRule::NothingWhenOff);
}

void weaponSelection::loadScene(const std::string& name) {
    startRoutine(asynchronousLoad(engine(), name, LoadStyle{}));
}

void weaponSelection::GOTo_MENU() {
    setActiveIfSet(WeaponPaneel, true);
    playOut(StorePannel_Anim);
    loadScene(scenes::GameMenu);
}

void weaponSelection::StartGameNow() {
    loadScene(ControlBackground::isDryScene ? scenes::Dry : scenes::SnowGreen);
}

void weaponSelection::Lets_play() {
    engine().loadScene(scenes::Selection);
}

void weaponSelection::dumpState(nlohmann::json& entry) const {
    entry["weapons_id"] = weapons_id;
}

}  // namespace game
