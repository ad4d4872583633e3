/*
 * Ties the shop's C++ classes to the names that scenes use for them. Each registration gives a
 * type name, then pairs a string with a member pointer: fields that a scene can fill and handlers
 * that it can bind. registerShopComponents adds these to the registry it is given, while
 * registerShopStatics separately lists static flags in the engine's statics table, once per
 * process. The compiler checks the member pointers but not the strings, so a renamed member fails
 * to build here, while a changed string needs the scenes changed with it.
 */
#include "shop/ShopComponents.h"

#include "eng/AudioSource.h"
#include "eng/Registry.h"
#include "eng/Statics.h"
#include "eng/UiAnimation.h"
#include "eng/Widgets.h"
#include "shop/CharacterSelectionController.h"
#include "shop/ExampleOpenSelector.h"
#include "shop/ExampleShopController.h"
#include "shop/SelectionMenu.h"
#include "shop/WeaponSelector.h"
#include "shop/weaponPanel.h"
#include "shop/weaponPerchase.h"
#include "shop/weaponSelection.h"

namespace game {

namespace {
// The strings repeat the member names letter for letter, odd spellings such as "currnt_coins" and
// "bottm_buttons_Anim" included. Respelling one here means respelling it in the scenes that use it
// too.
void registerWeaponSelection(eng::Registry& r) {
    using W = weaponSelection;
    r.add<W>("weaponSelection")
        .field("currnt_coins", &W::currnt_coins)
        .field("audio_source", &W::audio_source)
        .field("audioclip", &W::audioclip)
        .field("musicBk", &W::musicBk)
        .field("NeedScore", &W::NeedScore)
        .field("scoreNeedTxt", &W::scoreNeedTxt)
        .field("WeaponPaneel", &W::WeaponPaneel)
        .field("Buy_need_btn", &W::Buy_need_btn)
        .field("Equiped_weapon", &W::Equiped_weapon)
        .field("bottm_buttons_Anim", &W::bottm_buttons_Anim)
        .field("StorePannel_Anim", &W::StorePannel_Anim)
        .field("NotEnough_COINS_Paneel", &W::NotEnough_COINS_Paneel)
        .field("title_weapon_Anim", &W::title_weapon_Anim)
        .field("weapons_objects", &W::weapons_objects)
        .field("Weapons_names", &W::Weapons_names)
        .field("DamageBar", &W::DamageBar)
        .field("FirerateBar", &W::FirerateBar)
        .field("RangeBar", &W::RangeBar)
        .field("ForceBar", &W::ForceBar)
        .field("total_weapons", &W::total_weapons)
        .field("IsMp5", &W::IsMp5)
        .field("IsAk47", &W::IsAk47)
        .field("IsM4", &W::IsM4)
        .field("Isshotgun", &W::Isshotgun)
        .field("IsSniper", &W::IsSniper)
        .field("IsKatana", &W::IsKatana)
        .field("IsBow", &W::IsBow)
        .handler("Next", &W::Next)
        .handler("Back", &W::Back)
        .handler("BuyWeapon", &W::BuyWeapon)
        .handler("OK_btn", &W::OK_btn)
        .handler("OpenDialogReward", &W::OpenDialogReward)
        .handler("CloseDialogReward", &W::CloseDialogReward)
        .handler("coins_500_rewards", &W::coins_500_rewards)
        .handler("coins_1000_rewards", &W::coins_1000_rewards)
        .handler("coins_1500_rewards", &W::coins_1500_rewards)
        .handler("Play_clip", &W::Play_clip)
        .handler("GOTo_MENU", &W::GOTo_MENU)
        .handler("StartGameNow", &W::StartGameNow)
        .handler("Lets_play", &W::Lets_play);
}

// WeaponSelector and weaponSelection are two different components despite the similar names, and W
// stands for a different class in each function. An entry copied from one function to the other
// still compiles where the member names agree, as audio_source and Play_clip do.
void registerWeaponSelector(eng::Registry& r) {
    using W = WeaponSelector;
    // Neighbouring names differ in case or digits, as "Get_btn_sniper" and "get_btn_m4" do, or the
    // handler "M1991" and the field "m1911_image". Take the spelling from the member itself, not
    // from a similar entry.
    r.add<W>("WeaponSelector")
        .field("thornbyLink", &W::thornbyLink)
        .field("AdsURL", &W::AdsURL)
        .field("army", &W::army)
        .field("building", &W::building)
        .field("assault", &W::assault)
        .field("green", &W::green)
        .field("need_coins", &W::need_coins)
        .field("watch_btn_ak", &W::watch_btn_ak)
        .field("Get_btn_sniper", &W::Get_btn_sniper)
        .field("get_btn_m4", &W::get_btn_m4)
        .field("get_btn_shotgun", &W::get_btn_shotgun)
        .field("current_coins", &W::current_coins)
        .field("sniper_coins", &W::sniper_coins)
        .field("shotgun_coins", &W::shotgun_coins)
        .field("m4_coins", &W::m4_coins)
        .field("not_enough_coins", &W::not_enough_coins)
        .field("weapon_name", &W::weapon_name)
        .field("m4_image", &W::m4_image)
        .field("mp5_image", &W::mp5_image)
        .field("sniper_image", &W::sniper_image)
        .field("m1911_image", &W::m1911_image)
        .field("shotgun_image", &W::shotgun_image)
        .field("ak47_image", &W::ak47_image)
        .field("equiped", &W::equiped)
        .field("Not_equiped", &W::Not_equiped)
        .field("eq_not", &W::eq_not)
        .field("borderMenu", &W::borderMenu)
        .field("mainPaneel", &W::mainPaneel)
        .field("audio_source", &W::audio_source)
        .field("audioclip", &W::audioclip)
        .field("setting_Dialog", &W::setting_Dialog)
        .field("coins_Dialog", &W::coins_Dialog)
        .field("Selections_Dialog", &W::Selections_Dialog)
        .field("Weapons_Dialog", &W::Weapons_Dialog)
        .handler("M4", &W::M4)
        .handler("AK_47", &W::AK_47)
        .handler("Sniper", &W::Sniper)
        .handler("Shot_Gun", &W::Shot_Gun)
        .handler("M1991", &W::M1991)
        .handler("MP5", &W::MP5)
        .handler("Get_m4", &W::Get_m4)
        .handler("Get_sniper", &W::Get_sniper)
        .handler("Get_shotgun", &W::Get_shotgun)
        .handler("Settings", &W::Settings)
        .handler("menu", &W::menu)
        .handler("Select_coins", &W::Select_coins)
        .handler("Weapons_window", &W::Weapons_window)
        .handler("Start_Selection", &W::Start_Selection)
        .handler("Rewardedvideo", &W::Rewardedvideo)
        .handler("ClosedAds", &W::ClosedAds)
        .handler("OpenURl", &W::OpenURl)
        .handler("Thornby", &W::Thornby)
        .handler("Play_clip", &W::Play_clip);
}

void registerSelectionMenu(eng::Registry& r) {
    using S = SelectionMenu;
    // Five names serve twice: "ak", "m6", "mp5", "bow" and "sniper" are each a field and a
    // handler. A C++ class cannot have a data member and a method of the same name, so the fields
    // point at members with an Object suffix: "ak" as a field is akObject, as a handler it is the
    // method ak(). A scene value for "coun" does not choose the weapon, since redraw reads the
    // stored index.
    r.add<S>("SelectionMenu")
        .field("mainPaneel", &S::mainPaneel)
        .field("watch_btn_ak", &S::watch_btn_ak)
        .field("watch_btn_mp5", &S::watch_btn_mp5)
        .field("watch_btn_m6", &S::watch_btn_m6)
        .field("watch_btn_sniper", &S::watch_btn_sniper)
        .field("audio_source", &S::audio_source)
        .field("audioclip", &S::audioclip)
        .field("detectCoins", &S::detectCoins)
        .field("current_coins", &S::current_coins)
        .field("cooooons", &S::cooooons)
        .field("highlighted", &S::highlighted)
        .field("normal", &S::normal)
        .field("ak", &S::akObject)
        .field("m6", &S::m6Object)
        .field("mp5", &S::mp5Object)
        .field("bow", &S::bowObject)
        .field("sniper", &S::sniperObject)
        .field("ak47", &S::ak47)
        .field("m66", &S::m66)
        .field("mp55", &S::mp55)
        .field("bow5", &S::bow5)
        .field("sniper5", &S::sniper5)
        .field("coun", &S::coun)
        .field("buttony", &S::buttony)
        .field("weapons_name", &S::weapons_name)
        .field("setting_Dialog", &S::setting_Dialog)
        .field("coins_Dialog", &S::coins_Dialog)
        .field("Selections_Dialog", &S::Selections_Dialog)
        .field("borderMenu", &S::borderMenu)
        .field("Weapons_Dialog", &S::Weapons_Dialog)
        .handler("ak", &S::ak)
        .handler("m6", &S::m6)
        .handler("sniper", &S::sniper)
        .handler("bow", &S::bow)
        .handler("mp5", &S::mp5)
        .handler("Get_MP5_click", &S::Get_MP5_click)
        .handler("Get_M4_click", &S::Get_M4_click)
        .handler("Getsniper_click", &S::Getsniper_click)
        .handler("menu", &S::menu)
        .handler("Settings", &S::Settings)
        .handler("Select_coins", &S::Select_coins)
        .handler("Start_Selection", &S::Start_Selection)
        .handler("Weapons_window", &S::Weapons_window)
        .handler("Play_clip", &S::Play_clip);
    using P = weaponPerchase;
    // Splits field and handler names in the same way, with "pistol" and "Katana" added. Here "mp5"
    // is a field without a handler of that name.
    r.add<P>("weaponPerchase")
        .field("highlighted", &P::highlighted)
        .field("normal", &P::normal)
        .field("ak", &P::akObject)
        .field("m6", &P::m6Object)
        .field("mp5", &P::mp5Object)
        .field("bow", &P::bowObject)
        .field("sniper", &P::sniperObject)
        .field("pistol", &P::pistolObject)
        .field("Katana", &P::KatanaObject)
        .field("ak47", &P::ak47)
        .field("m66", &P::m66)
        .field("mp55", &P::mp55)
        .field("bow5", &P::bow5)
        .field("sniper5", &P::sniper5)
        .field("pistaol5", &P::pistaol5)
        .field("katana5", &P::katana5)
        .field("coun", &P::coun)
        .handler("ak", &P::ak)
        .handler("m6", &P::m6)
        .handler("sniper", &P::sniper)
        .handler("bow", &P::bow)
        .handler("pistol", &P::pistol)
        .handler("Katana", &P::Katana);
}

void registerItemShop(eng::Registry& r) {
    // A record rather than a component: the items live by value in the controller's m_ShopItems. A
    // lockState given by the scene is replaced when the controller starts, because CheckLockState
    // loads it from the store, whereas price, name and key are used as given.
    r.record<ExampleShopItem>("ExampleShopItem")
        .field("lockState", &ExampleShopItem::lockState)
        .field("costToUnlock", &ExampleShopItem::costToUnlock)
        .field("moneyCostToUnlock", &ExampleShopItem::moneyCostToUnlock)
        .field("preferenceStoreName", &ExampleShopItem::preferenceStoreName)
        .field("m_Name", &ExampleShopItem::m_Name);
    using E = ExampleShopController;
    // m_MoneyLeft from a scene acts as an opening balance, being the fallback for the stored
    // amount on start. The key "Player" for the selected item is in a private member that this
    // function cannot name, so it is not a field. Play_clip and MusicClip need a clip as argument
    // and are not among the handlers, which here take no parameters. AddMoney has an empty body,
    // so a button bound to it changes nothing.
    r.add<E>("ExampleShopController")
        .field("buttonAudio", &E::buttonAudio)
        .field("buttonAudiosource", &E::buttonAudiosource)
        .field("musicAudio", &E::musicAudio)
        .field("musicAudiosourse", &E::musicAudiosourse)
        .field("m_BuyButton", &E::m_BuyButton)
        .field("m_StartButton", &E::m_StartButton)
        .field("m_MoneyLeft", &E::m_MoneyLeft)
        .field("m_MoneyText", &E::m_MoneyText)
        .field("m_CoinPriceText", &E::m_CoinPriceText)
        .field("m_NameText", &E::m_NameText)
        .field("m_ShopItems", &E::m_ShopItems)
        .field("m_CharacterSelector", &E::m_CharacterSelector)
        .field("moneyPreferenceStoreName", &E::moneyPreferenceStoreName)
        .handler("BuyItem", &E::BuyItem)
        .handler("SelectCharacter", &E::SelectCharacter)
        .handler("ResetPurchases", &E::ResetPurchases)
        .handler("AddMoney", &E::AddMoney)
        .handler("UpdateTotalMoney", &E::UpdateTotalMoney);
    // The static isAkpurchased belongs to no instance and is listed in registerShopStatics
    // instead.
    r.add<weaponPanel>("weaponPanel")
        .field("Chainsaw", &weaponPanel::Chainsaw)
        .field("Shotgun", &weaponPanel::Shotgun)
        .field("Revolver", &weaponPanel::Revolver)
        .field("Thumper", &weaponPanel::Thumper);
    using C = CharacterSelectionController;
    // Settings such as speed, spacing and zoom are exposed, while running state (currentIndex,
    // lockMovement, selectedObject) is not, so an instance begins with the header's values:
    // nothing in focus and no step running. The key "SelectedIndex" is likewise set in the header;
    // ExampleOpenSelector has the same literal, and the two must agree for its preview to start
    // from the saved entry.
    r.add<C>("CharacterSelectionController")
        .field("buttonAudio", &C::buttonAudio)
        .field("exampleshop_btnFunction", &C::exampleshop_btnFunction)
        .field("m_CharacterViewCamera", &C::m_CharacterViewCamera)
        .field("m_CameraDistance", &C::m_CameraDistance)
        .field("m_Characters", &C::m_Characters)
        .field("m_RotateSpeed", &C::m_RotateSpeed)
        .field("m_MovementSpeed", &C::m_MovementSpeed)
        .field("m_Spacing", &C::m_Spacing)
        .field("m_ZoomZ", &C::m_ZoomZ)
        .field("useDirectionalKeys", &C::useDirectionalKeys)
        .handler("ScrollLeft", &C::ScrollLeft)
        .handler("ScrollRight", &C::ScrollRight)
        .handler("PlaceCharacters", &C::PlaceCharacters)
        .handler("SaveSelection", &C::SaveSelection);
    using O = ExampleOpenSelector;
    // showSelector is not exposed: it starts true and onStarted toggles it, so the view begins
    // closed. Loading it as false would make that first toggle open the view instead.
    r.add<O>("ExampleOpenSelector")
        .field("m_CharacterSelector", &O::m_CharacterSelector)
        .field("m_SelectedCharacter", &O::m_SelectedCharacter)
        .field("m_SelectionController", &O::m_SelectionController)
        .field("m_ToggleText", &O::m_ToggleText)
        .field("m_SelectButton", &O::m_SelectButton)
        .handler("ToggleView", &O::ToggleView)
        .handler("GetSelectedCharacter", &O::GetSelectedCharacter);
}
}  // namespace

// Has no guard against repeats, unlike registerShopStatics: each call adds to the registry passed
// in, so separate registries can each be filled.
void registerShopComponents(eng::Registry& r) {
    registerWeaponSelection(r);
    registerWeaponSelector(r);
    registerSelectionMenu(r);
    registerItemShop(r);
}

// Passes addresses, not copies: &SelectionMenu::isAk names a static member and is a plain bool*,
// valid for the whole run. No registry is passed in, so the local flag makes later calls return
// before adding the same names again.
void registerShopStatics() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Statics& s = eng::statics();
    s.add("SelectionMenu.isAk", &SelectionMenu::isAk);
    s.add("SelectionMenu.ism6", &SelectionMenu::ism6);
    s.add("SelectionMenu.ismp5", &SelectionMenu::ismp5);
    s.add("SelectionMenu.issniper", &SelectionMenu::issniper);
    s.add("SelectionMenu.isbow", &SelectionMenu::isbow);
    s.add("weaponPanel.isAkpurchased", &weaponPanel::isAkpurchased);
}

}  // namespace game
