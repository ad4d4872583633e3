/*
 * Shows five weapons, lets the player pick one and sells three of them for coins. A pick writes
 * its index to the store and updates the display at once; the next redraw derives tiles, object,
 * name and offers from that stored index again, so the store, not coun, decides what stays on
 * screen. A purchase marks the weapon with a string in the store, which redraw reads to hide its
 * offer. The dialog handlers pass their work to a ShopDialogs built for the call and then play the
 * click.
 */
#include "shop/SelectionMenu.h"

#include "eng/Engine.h"
#include "eng/Image.h"
#include "foundation/PrefKeys.h"
#include "foundation/SoundRules.h"
#include "foundation/StoreMath.h"
#include "shop/ShopDialogs.h"
#include "shop/ShopUi.h"

namespace game {

// Static, so the flags are shared by all instances and keep their values when a menu is destroyed.
bool SelectionMenu::isAk = false;
bool SelectionMenu::ism6 = false;
bool SelectionMenu::ismp5 = false;
bool SelectionMenu::issniper = false;
bool SelectionMenu::isbow = false;
int SelectionMenu::weapon_no = 0;

namespace {
constexpr const char* kBought = "True";

void colour(eng::Image* tile, const eng::Color& c) {
    if (tile) tile->color = c;
}
}  // namespace

void SelectionMenu::onStarted() {
    setActiveIfSet(mainPaneel, false);
    setActiveIfSet(borderMenu, true);
    setActiveIfSet(Selections_Dialog, false);
    setActiveIfSet(Weapons_Dialog, false);
    setActiveIfSet(coins_Dialog, false);
}

void SelectionMenu::onFrame() {
    redraw();
}

// Indices are 0 AK-47, 1 M4, 2 sniper, 3 bow, 4 MP5. A count outside 0 to 4 matches no block: the
// five tiles turn normal, the M4 object is hidden, and the other objects and the name stay as they
// were.
void SelectionMenu::redraw() {
    eng::PreferenceStore& store = engine().store();
    setText(current_coins, "current coins : " + std::to_string(store.getInt(keys::coins)));
    const int count = store.getInt(keys::count);
    // Switches the chosen object on and the rest off in one pass, so the previous weapon's object
    // goes with it.
    auto showOnly = [&](eng::SceneObject* shown) {
        for (eng::SceneObject* o : {akObject, m6Object, sniperObject, bowObject, mp5Object})
            setActiveIfSet(o, o == shown);
    };
    auto offers = [&](eng::SceneObject* shown) {
        for (eng::SceneObject* o : {watch_btn_sniper, watch_btn_ak, watch_btn_m6, watch_btn_mp5})
            setActiveIfSet(o, o == shown);
    };
    if (count == 0) {
        offers(watch_btn_ak);
        showOnly(akObject);
        setText(weapons_name, "Modern AK-47");
    }
    colour(ak47, count == 0 ? highlighted : normal);
    if (count == 1) {
        offers(watch_btn_m6);
        showOnly(m6Object);
        setText(weapons_name, "Modern M4");
    } else {
        setActiveIfSet(m6Object, false);
    }
    colour(m66, count == 1 ? highlighted : normal);
    if (count == 2) {
        offers(watch_btn_sniper);
        showOnly(sniperObject);
        setText(weapons_name, "Modern Sniper");
    }
    colour(sniper5, count == 2 ? highlighted : normal);
    // The bow has no offer: the buttons stay as the index before left them.
    if (count == 3) {
        showOnly(bowObject);
        setText(weapons_name, "Modern Bow");
    }
    colour(bow5, count == 3 ? highlighted : normal);
    if (count == 4) {
        offers(watch_btn_mp5);
        showOnly(mp5Object);
        setText(weapons_name, "Modern MP5");
    }
    colour(mp55, count == 4 ? highlighted : normal);

    // Runs after the blocks above because offers() may just have switched the picked weapon's
    // button on; a bought weapon's button goes off again in the same redraw. With count 0 and the
    // AK-47 bought, none of the four offers is left showing.
    const std::pair<eng::SceneObject*, const char*> bought[] = {
        {watch_btn_m6, keys::weponm6},
        {watch_btn_mp5, keys::weponmp5},
        {watch_btn_ak, keys::weponAk},
        {watch_btn_sniper, keys::weponsniper}};
    for (auto [button, key] : bought)
        if (store.getString(key) == kBought) setActiveIfSet(button, false);
}

// flag must be one of the five statics. It is set after they are cleared, or the clear would wipe
// it, and it ends up false for a weapon already bought.
void SelectionMenu::pick(int index, bool& flag, const char* key) {
    Play_clip();
    const bool notBought = engine().store().getString(key) != kBought;
    isAk = ism6 = ismp5 = issniper = isbow = false;
    flag = notBought;
    coun = index;
    engine().store().setInt(keys::count, index);
    engine().store().save();
}

void SelectionMenu::ak() {
    setText(weapons_name, "Modern AK-47");
    pick(0, isAk, keys::weponAk);
    setActiveIfSet(akObject, true);
    for (eng::SceneObject* o : {mp5Object, m6Object, sniperObject, bowObject})
        setActiveIfSet(o, false);
}

void SelectionMenu::m6() {
    pick(1, ism6, keys::weponm6);
    setActiveIfSet(akObject, false);
    setActiveIfSet(mp5Object, false);
    setActiveIfSet(m6Object, engine().store().getString(keys::weponm6) != kBought);
    // The next redraw names it "Modern M4".
    setText(weapons_name, "Modern M1911");
    setActiveIfSet(sniperObject, false);
    setActiveIfSet(bowObject, false);
}

void SelectionMenu::sniper() {
    // Hides the other offers without waiting for the next redraw, which shows the sniper's own
    // unless it is bought.
    for (eng::SceneObject* o : {watch_btn_ak, watch_btn_m6, watch_btn_mp5})
        setActiveIfSet(o, false);
    setText(weapons_name, "Modern Sniper");
    pick(2, issniper, keys::weponsniper);
    for (eng::SceneObject* o : {akObject, mp5Object, m6Object})
        setActiveIfSet(o, false);
    setActiveIfSet(sniperObject, true);
    setActiveIfSet(bowObject, false);
}

void SelectionMenu::bow() {
    setText(weapons_name, "Modern Bow");
    pick(3, isbow, keys::weponbow);
    for (eng::SceneObject* o : {akObject, m6Object, mp5Object, sniperObject})
        setActiveIfSet(o, false);
    setActiveIfSet(bowObject, true);
}

void SelectionMenu::mp5() {
    setText(weapons_name, "Modern MP5");
    pick(4, ismp5, keys::weponmp5);
    setActiveIfSet(mp5Object, true);
    for (eng::SceneObject* o : {akObject, m6Object, sniperObject, bowObject})
        setActiveIfSet(o, false);
}

// Coins equal to the price are enough: 1000 coins buy the M4 at 1000 and leave 0, while 999 change
// nothing. The click sounds in either case. The debit and the mark are both in the store before
// save() runs, so one save covers the pair.
void SelectionMenu::buy(const char* key, int price) {
    Play_clip();
    eng::PreferenceStore& store = engine().store();
    // Its offer buttons never hide, so a weapon bought before must not be paid again.
    if (store.getString(key) == kBought) return;
    if (store.getInt(keys::coins) < price) return;
    addToStoredInt(store, keys::coins, -price);
    store.setString(key, kBought);
    store.save();
}

void SelectionMenu::Get_MP5_click() {
    buy(keys::weponmp5, 500);
}
void SelectionMenu::Get_M4_click() {
    buy(keys::weponm6, 1000);
}
void SelectionMenu::Getsniper_click() {
    buy(keys::weponsniper, 1500);
}

// The values are positional, so their order must match ShopDialogs.
ShopDialogs SelectionMenu::dialogs() const {
    return {setting_Dialog, coins_Dialog, Selections_Dialog,
            Weapons_Dialog, borderMenu,   mainPaneel};
}

void SelectionMenu::Settings() {
    dialogs().settings();
    Play_clip();
}

void SelectionMenu::menu() {
    dialogs().menu();
    Play_clip();
}

void SelectionMenu::Select_coins() {
    dialogs().selectCoins();
    Play_clip();
}

void SelectionMenu::Weapons_window() {
    dialogs().weaponsWindow();
    Play_clip();
}

void SelectionMenu::Start_Selection() {
    dialogs().startSelection();
    Play_clip();
}

void SelectionMenu::Play_clip() {
    playClick(engine().store(), audio_source, audioclip, ClickRule::Always);
}

}  // namespace game
