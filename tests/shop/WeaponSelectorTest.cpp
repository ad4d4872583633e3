// The six-gun weapon selector: what its start writes and shows, each gun's view, buying at
// the exact price, the "Shotgun" key shared with the item shop, and the refused presses'
// own two-second messages.
#include <gtest/gtest.h>

#include "ShopSceneFixture.h"
#include "eng/AudioSource.h"
#include "eng/Image.h"
#include "eng/Text.h"
#include "shop/WeaponSelector.h"

namespace {

// Several starting states are the reverse of what the tests expect after start: the shotgun's
// button and picture and Weapons_Dialog begin inactive, and need_coins begins with text in it. A
// start that left them alone would therefore be noticed. The prices are 1200 for the M4, 1500 for
// the sniper and 900 for the shotgun.
const char* kSelectorScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "AudioSource", "clip": "click"}]},
  {"name": "army"}, {"name": "building"}, {"name": "assault"}, {"name": "green"},
  {"name": "need_coins", "components": [{"type": "Text", "text": "scene text"}]},
  {"name": "current_coins", "components": [{"type": "Text"}]},
  {"name": "not_enough_coins", "components": [{"type": "Text"}]},
  {"name": "weapon_name", "components": [{"type": "Text"}]},
  {"name": "eq_not", "components": [{"type": "Image"}]},
  {"name": "get_btn_m4"}, {"name": "watch_btn_ak"}, {"name": "Get_btn_sniper"},
  {"name": "get_btn_shotgun", "active": false},
  {"name": "m4_image"}, {"name": "mp5_image"}, {"name": "sniper_image"},
  {"name": "m1911_image"}, {"name": "shotgun_image", "active": false}, {"name": "ak47_image"},
  {"name": "borderMenu"}, {"name": "mainPaneel", "active": false},
  {"name": "setting_Dialog"}, {"name": "coins_Dialog"}, {"name": "Selections_Dialog"},
  {"name": "Weapons_Dialog", "active": false},
  {"name": "Selector", "components": [{"type": "WeaponSelector",
    "thornbyLink": "https://example.org/other", "AdsURL": "https://example.org/ad",
    "army": "army", "building": "building", "assault": "assault", "green": "green",
    "need_coins": "need_coins", "watch_btn_ak": "watch_btn_ak", "Get_btn_sniper": "Get_btn_sniper",
    "get_btn_m4": "get_btn_m4", "get_btn_shotgun": "get_btn_shotgun",
    "current_coins": "current_coins", "sniper_coins": 1500, "shotgun_coins": 900, "m4_coins": 1200,
    "not_enough_coins": "not_enough_coins", "weapon_name": "weapon_name",
    "m4_image": "m4_image", "mp5_image": "mp5_image", "sniper_image": "sniper_image",
    "m1911_image": "m1911_image", "shotgun_image": "shotgun_image", "ak47_image": "ak47_image",
    "equiped": "equiped", "Not_equiped": "Not_equiped", "eq_not": "eq_not",
    "borderMenu": "borderMenu", "mainPaneel": "mainPaneel", "audio_source": "Main Camera",
    "audioclip": "click", "setting_Dialog": "setting_Dialog", "coins_Dialog": "coins_Dialog",
    "Selections_Dialog": "Selections_Dialog", "Weapons_Dialog": "Weapons_Dialog"}]}
]})";

// The order matters: Case::button and Case::picture are positions in these two arrays. Positions 0
// to 3 mean the same gun in both, and the last two pictures have no button.
const char* kGetButtons[] = {"get_btn_m4", "watch_btn_ak", "Get_btn_sniper", "get_btn_shotgun"};
const char* kPictures[] = {"m4_image",      "ak47_image",  "sniper_image",
                           "shotgun_image", "m1911_image", "mp5_image"};

// Loads the selector scene and keeps a pointer to its component. The text and badge helpers do not
// check for null, so the object they name must exist in the scene and carry that component.
class WeaponSelectorTest : public ShopSceneFixture {
protected:
    // Runs one frame so that the component's start has happened before a test looks at it, which
    // also puts the clock at 0.125 s. A second call builds a new engine, so the pointer is fetched
    // again each time; one kept from an earlier call would dangle.
    void open(const std::function<void(eng::PreferenceStore&)>& prepare = {}) {
        start(kSelectorScene, prepare);
        frames(1);
        selector = get<game::WeaponSelector>("Selector");
    }
    std::string text(const std::string& name) { return get<eng::Text>(name)->text; }
    std::string badge() { return get<eng::Image>("eq_not")->sprite; }
    game::WeaponSelector* selector = nullptr;
};

TEST_F(WeaponSelectorTest, StartStoresTheFreeGunsAndOnlyEverHidesTheFirstThreeButtons) {
    // Set before open, because the fixture reads the path only while it builds the engine's
    // configuration.
    storePath_ = content_.dir() + "/prefs.db";
    open([](eng::PreferenceStore& s) {
        s.setString("M4", "Eqm4");
        s.setInt("coins", 70);
    });
    // A second store on the same file sees what has reached the disk, not what the running engine
    // merely holds in memory.
    eng::PreferenceStore onDisk(storePath_);
    EXPECT_EQ(onDisk.getString("MP5"), "Eqmp") << "saved at start";
    EXPECT_EQ(onDisk.getString("M1911"), "Eqm1");
    EXPECT_FALSE(shown("get_btn_m4")) << "owned: hidden";
    EXPECT_TRUE(shown("watch_btn_ak")) << "not owned: left as the scene has it";
    EXPECT_TRUE(shown("Get_btn_sniper"));
    EXPECT_TRUE(shown("get_btn_shotgun")) << "the shotgun's is set both ways";
    for (const char* o : {"army", "building", "assault", "green"})
        EXPECT_FALSE(shown(o)) << o;
    EXPECT_TRUE(shown("Weapons_Dialog"));
    EXPECT_EQ(text("need_coins"), "");
    EXPECT_EQ(text("weapon_name"), "Modern Shot Gun");
    EXPECT_TRUE(shown("shotgun_image"));
    EXPECT_FALSE(shown("m4_image"));
    EXPECT_TRUE(shown("m1911_image")) << "left alone at start";
    EXPECT_EQ(badge(), "") << "no badge until a gun is shown";
    EXPECT_EQ(text("current_coins"), "70");
    // The balance is changed behind the selector's back, so the label can follow only if the
    // component reads the store again in its frame update.
    store().setInt("coins", 95);
    frames(1);
    EXPECT_EQ(text("current_coins"), "95") << "every frame";
}

// Each row calls one show method and checks the whole visible result. The sniper is seeded as
// owned, so it has a price in the scene and yet must show neither the price nor its button.
TEST_F(WeaponSelectorTest, ShowingAGunSetsItsNamePictureBadgeAndButtons) {
    struct Case {
        std::function<void(game::WeaponSelector&)> show;
        const char* name;
        int picture;         // index into kPictures
        int button;          // index into kGetButtons, -1 for none
        const char* need;    // need_coins afterwards
        const char* sprite;  // the badge afterwards
    };
    const Case cases[] = {
        {[](auto& w) { w.M4(); }, "Modern M4", 0, 0, "REQUIRED COINS: 1200", "Not_equiped"},
        {[](auto& w) { w.AK_47(); }, "Modern AK47", 1, 1, "Watch Video to get weapon",
         "Not_equiped"},
        {[](auto& w) { w.Sniper(); }, "Modern SNIPER", 2, -1, "", "equiped"},  // owned below
        {[](auto& w) { w.Shot_Gun(); }, "Modern SHOT GUN", 3, 3, "REQUIRED COINS: 900",
         "Not_equiped"},
        {[](auto& w) { w.M1991(); }, "Modern M1911", 4, -1, "", "equiped"},
        {[](auto& w) { w.MP5(); }, "Modern MP5", 5, -1, "", "equiped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is loaded anew for every row, so a picture or button left over from the
        // previous gun cannot make a row pass or fail.
        open([](eng::PreferenceStore& s) { s.setString("Sniper", "Eqsniper"); });
        c.show(*selector);
        EXPECT_EQ(text("weapon_name"), c.name);
        // Exactly one picture may be on, so this also catches a show method that forgets to hide
        // one of the other five.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(shown(kPictures[i]), i == c.picture) << kPictures[i];
        // With c.button at -1 no index matches, so all four buttons must be hidden.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shown(kGetButtons[i]), i == c.button) << kGetButtons[i];
        EXPECT_EQ(text("need_coins"), c.need);
        EXPECT_EQ(badge(), c.sprite);
    }
}

// The balance equals the M4's price of 1200, so the purchase must be allowed at equality and leave
// 0.
TEST_F(WeaponSelectorTest, BuyingAtTheExactPriceLeavesNothingAndSavesOnce) {
    storePath_ = content_.dir() + "/prefs.db";
    open([](eng::PreferenceStore& s) { s.setInt("coins", 1200); });
    selector->M4();
    // Counted after the gun is shown, so writes made at start are left out. The single write that
    // follows has to carry both the new balance and the gun.
    const uint64_t writes = store().writeCount();
    selector->Get_m4();
    EXPECT_EQ(store().writeCount(), writes + 1);
    eng::PreferenceStore onDisk(storePath_);
    EXPECT_EQ(onDisk.getInt("coins"), 0);
    EXPECT_EQ(onDisk.getString("M4"), "Eqm4");
    EXPECT_FALSE(shown("get_btn_m4"));
    EXPECT_EQ(badge(), "equiped");
    EXPECT_EQ(text("need_coins"), "");
    // The balance is 0 by now. If the price were compared before ownership, this press would bring
    // up the not-enough message.
    selector->Get_m4();
    EXPECT_EQ(store().getInt("coins"), 0) << "owned now: no second charge, no message";
    EXPECT_EQ(text("not_enough_coins"), "");
}

// Both shops use the key "Shotgun", the item shop with an int and this one with a string. A key
// holds one value of one type, so the int does not count as ownership here, and buying for 900 out
// of 1000 overwrites it and leaves 100 coins.
TEST_F(WeaponSelectorTest, AnIntUnderShotgunIsNotOwnedHereAndThePurchaseReplacesIt) {
    open([](eng::PreferenceStore& s) {
        s.setInt("Shotgun", 1);  // the item shop's purchase
        s.setInt("coins", 1000);
    });
    EXPECT_TRUE(shown("get_btn_shotgun"));
    selector->Shot_Gun();
    EXPECT_EQ(text("need_coins"), "REQUIRED COINS: 900");
    selector->Get_shotgun();
    EXPECT_EQ(store().getString("Shotgun"), "Eqshot");
    EXPECT_EQ(store().getInt("Shotgun"), 0) << "the int is gone";
    EXPECT_EQ(store().getInt("coins"), 100);
}

// Every press starts its own two-second wait, and a later press does not cancel or extend an
// earlier one. With a step of 0.125 s the first press, at 0.125 s, is due to clear at 2.125 s, and
// the second, at 1.125 s, at 3.125 s.
TEST_F(WeaponSelectorTest, EachRefusedPressClearsItsMessageTwoSecondsAfterItself) {
    open([](eng::PreferenceStore& s) { s.setInt("coins", 10); });
    selector->Get_sniper();  // at 0.125 s
    EXPECT_EQ(text("not_enough_coins"), "Not Enough coins");
    frames(8);
    selector->Get_m4();  // one second later
    frames(9);           // 2.25 s: the first press's routine has cleared it
    EXPECT_EQ(text("not_enough_coins"), "");
    // The text is already empty here, so a second clearing could not be seen. The marker makes it
    // visible: it must survive at 2.75 s and be gone by 3.25 s.
    get<eng::Text>("not_enough_coins")->text = "marker";
    frames(4);
    EXPECT_EQ(text("not_enough_coins"), "marker");
    frames(4);  // 3.25 s: the second press's own routine clears it again
    EXPECT_EQ(text("not_enough_coins"), "");
    EXPECT_EQ(store().getInt("coins"), 10);
    EXPECT_EQ(store().getString("Sniper"), "");
}

// The calls build on one another, each starting from the windows the previous one left.
// Start_Selection hides borderMenu, for example, and menu has to bring it back.
TEST_F(WeaponSelectorTest, DialogsSwitchAndTheLinksOpenTheirAddresses) {
    open();
    selector->Settings();
    EXPECT_TRUE(shown("setting_Dialog"));
    // Negating the whole "or" demands that all of the named windows are hidden, not just one of
    // them.
    EXPECT_FALSE(shown("Weapons_Dialog") || shown("coins_Dialog") || shown("Selections_Dialog"));
    selector->Start_Selection();
    EXPECT_TRUE(shown("mainPaneel") && shown("Selections_Dialog"));
    EXPECT_FALSE(shown("borderMenu") || shown("setting_Dialog") || shown("coins_Dialog"));
    selector->menu();
    EXPECT_TRUE(shown("coins_Dialog") && shown("borderMenu"));
    EXPECT_FALSE(shown("Selections_Dialog"));
    selector->Weapons_window();
    EXPECT_TRUE(shown("Weapons_Dialog"));
    EXPECT_FALSE(shown("coins_Dialog"));
    // One play for each of the four window calls so far, with no Sound value stored. The check
    // comes before the two link calls, so it says nothing about their sound.
    EXPECT_EQ(get<eng::AudioSource>("Main Camera")->plays(), 4) << "the sound setting is not asked";
    selector->OpenURl();
    selector->Thornby();
    // The list is in call order: OpenURl opens the scene's AdsURL and Thornby opens thornbyLink.
    EXPECT_EQ(engine_->openedUrls(),
              (std::vector<std::string>{"https://example.org/ad", "https://example.org/other"}));
}

}  // namespace
