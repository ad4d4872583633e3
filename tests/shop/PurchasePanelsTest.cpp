// The two weapon panels that redraw every frame from "count": one table of what each index
// shows in both, what index 3 and 5 leave alone, the handler's name against the redraw's,
// the published flags, and the selection menu's three purchases.
#include <gtest/gtest.h>

#include "ShopSceneFixture.h"
#include "eng/AudioSource.h"
#include "eng/Image.h"
#include "eng/Text.h"
#include "shop/SelectionMenu.h"
#include "shop/weaponPerchase.h"

namespace {

// The selection menu's objects carry "S" before their names, the picker's "P".
const char* kPanelsScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "AudioSource", "clip": "click"}]},
  {"name": "Sak"}, {"name": "Sm6"}, {"name": "Smp5"}, {"name": "Sbow"}, {"name": "Ssniper"},
  {"name": "Tak", "components": [{"type": "Image"}]}, {"name": "Tm6", "components": [{"type": "Image"}]},
  {"name": "Tmp5", "components": [{"type": "Image"}]}, {"name": "Tbow", "components": [{"type": "Image"}]},
  {"name": "Tsniper", "components": [{"type": "Image"}]},
  {"name": "watch_btn_ak"}, {"name": "watch_btn_m6"}, {"name": "watch_btn_sniper"}, {"name": "watch_btn_mp5"},
  {"name": "weapons_name", "components": [{"type": "Text"}]},
  {"name": "current_coins", "components": [{"type": "Text"}]},
  {"name": "mainPaneel"}, {"name": "borderMenu", "active": false}, {"name": "setting_Dialog"},
  {"name": "coins_Dialog"}, {"name": "Selections_Dialog"}, {"name": "Weapons_Dialog"},
  {"name": "Menu", "components": [{"type": "SelectionMenu", "mainPaneel": "mainPaneel",
    "watch_btn_ak": "watch_btn_ak", "watch_btn_mp5": "watch_btn_mp5", "watch_btn_m6": "watch_btn_m6",
    "watch_btn_sniper": "watch_btn_sniper", "audio_source": "Main Camera", "audioclip": "click",
    "current_coins": "current_coins", "highlighted": [1, 0.8, 0.2, 1], "normal": [1, 1, 1, 1],
    "ak": "Sak", "m6": "Sm6", "mp5": "Smp5", "bow": "Sbow", "sniper": "Ssniper",
    "ak47": "Tak", "m66": "Tm6", "mp55": "Tmp5", "bow5": "Tbow", "sniper5": "Tsniper",
    "weapons_name": "weapons_name", "setting_Dialog": "setting_Dialog", "coins_Dialog": "coins_Dialog",
    "Selections_Dialog": "Selections_Dialog", "borderMenu": "borderMenu", "Weapons_Dialog": "Weapons_Dialog"}]},
  {"name": "Pak"}, {"name": "Pm6"}, {"name": "Pmp5"}, {"name": "Pbow"}, {"name": "Psniper"},
  {"name": "Ppistol"}, {"name": "PKatana"},
  {"name": "Uak", "components": [{"type": "Image"}]}, {"name": "Um6", "components": [{"type": "Image"}]},
  {"name": "Ump5", "components": [{"type": "Image"}]}, {"name": "Ubow", "components": [{"type": "Image"}]},
  {"name": "Usniper", "components": [{"type": "Image"}]}, {"name": "Upistol", "components": [{"type": "Image"}]},
  {"name": "UKatana", "components": [{"type": "Image"}]},
  {"name": "Picker", "components": [{"type": "Image"}, {"type": "weaponPerchase",
    "highlighted": [1, 0.8, 0.2, 1], "normal": [1, 1, 1, 1],
    "ak": "Pak", "m6": "Pm6", "mp5": "Pmp5", "bow": "Pbow", "sniper": "Psniper", "pistol": "Ppistol",
    "Katana": "PKatana", "ak47": "Uak", "m66": "Um6", "mp55": "Ump5", "bow5": "Ubow",
    "sniper5": "Usniper", "pistaol5": "Upistol", "katana5": "UKatana"}]}
]})";

// A position in these lists is the value of "count" that selects the object, so their order is
// part of the test: 0 ak, 1 m6, 2 sniper, 3 bow, 4 mp5. The tiles below follow the same order.
const char* kMenuObjects[] = {"Sak", "Sm6", "Ssniper", "Sbow", "Smp5"};  // index order
const char* kMenuTiles[] = {"Tak", "Tm6", "Tsniper", "Tbow", "Tmp5"};
// The bow has no offer button, so the positions part from "count" here: the MP5 stands at 3
// although its count is 4.
const char* kOffers[] = {"watch_btn_ak", "watch_btn_m6", "watch_btn_sniper", "watch_btn_mp5"};
// The picker shares indices 0 to 3 with the menu, but its 4 is the pistol and its 5 the katana.
// Its MP5 object is left out and checked on its own.
const char* kPickerObjects[] = {"Pak", "Pm6", "Psniper", "Pbow", "Ppistol", "PKatana"};
const char* kPickerTiles[] = {"Uak", "Um6", "Usniper", "Ubow", "Upistol", "UKatana"};

class PurchasePanelsTest : public ShopSceneFixture {
protected:
    // The first frame already performs one redraw, so a test that wants to see what a redraw
    // leaves alone must first undo that one's effects.
    void open(const std::function<void(eng::PreferenceStore&)>& prepare = {}) {
        start(kPanelsScene, prepare);
        frames(1);
        menu = get<game::SelectionMenu>("Menu");
        picker = get<game::weaponPerchase>("Picker");
    }
    bool highlighted(const std::string& tile) {
        // Green tells the scene's two colours apart; red is 1 in both and would not.
        return get<eng::Image>(tile)->color.g == 0.8f;  // (1, 0.8, 0.2, 1) against white
    }
    std::string text(const std::string& name) { return get<eng::Text>(name)->text; }
    game::SelectionMenu* menu = nullptr;
    game::weaponPerchase* picker = nullptr;
};

TEST_F(PurchasePanelsTest, EachCountRedrawsBothPanelsAndLeavesAloneWhatItsBlockDoesNotSet) {
    struct Case {
        int count;
        int menuShown;     // display object shown in the menu; -1: left as they were (but m6)
        const char* name;  // the menu's name afterwards ("" when left)
        int offerShown;    // -2: the offer buttons are left as they were
        int pickerShown;   // -1: left as they were
    };
    // Count 3 selects the bow in both panels and, having no offer, leaves the offer buttons alone.
    // Count 4 shows the MP5 in the menu, with its offer at position 3, but the pistol in the
    // picker. Count 5 means something to the picker only, and 6 to neither.
    const Case cases[] = {
        {0, 0, "Modern AK-47", 0, 0}, {1, 1, "Modern M4", 1, 1},  {2, 2, "Modern Sniper", 2, 2},
        {3, 3, "Modern Bow", -2, 3},  {4, 4, "Modern MP5", 3, 4}, {5, -1, "", -2, 5},
        {6, -1, "", -2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        open([&](eng::PreferenceStore& s) { s.setInt("count", c.count); });
        // Show everything again, as the scenes start, then one redraw.
        for (const char* o : kMenuObjects)
            object(o)->setActive(true);
        for (const char* o : kOffers)
            object(o)->setActive(true);
        for (const char* o : kPickerObjects)
            object(o)->setActive(true);
        // The redraw inside open has already set a name. Clearing it shows whether the next redraw
        // writes one or leaves the label as it is.
        get<eng::Text>("weapons_name")->text = "";
        frames(1);
        for (int i = 0; i < 5; ++i) {
            // With count 5 or 6 no block runs in the menu, so the four other objects stay shown as
            // set above, while the m6 is hidden at any count but 1.
            bool expected = c.menuShown >= 0 ? i == c.menuShown : i != 1;  // m6 hides but at 1
            EXPECT_EQ(shown(kMenuObjects[i]), expected) << kMenuObjects[i];
            // Tiles follow the count even where the objects are left alone: at 5 and 6 no menu
            // tile is highlighted, so an earlier highlight does not linger.
            EXPECT_EQ(highlighted(kMenuTiles[i]), i == c.count) << kMenuTiles[i];
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shown(kOffers[i]), c.offerShown == -2 || i == c.offerShown) << kOffers[i];
        EXPECT_EQ(text("weapons_name"), c.name);
        for (int i = 0; i < 6; ++i) {
            // A negative pickerShown expects all six objects to stay shown, which is the case at
            // count 6.
            EXPECT_EQ(shown(kPickerObjects[i]), c.pickerShown < 0 || i == c.pickerShown)
                << kPickerObjects[i];
            EXPECT_EQ(highlighted(kPickerTiles[i]), i == c.count) << kPickerTiles[i];
        }
        EXPECT_TRUE(shown("Pmp5")) << "the picker's MP5 takes no part";
    }
}

TEST_F(PurchasePanelsTest, BoughtOffersHideAfterTheBlocksAndAbsentCountIsTheAk) {
    open([](eng::PreferenceStore& s) {
        // Purchases are stored as the string "True" under the weapon's own key.
        s.setString("weponsniper", "True");
        s.setInt("coins", 42);
    });
    EXPECT_TRUE(shown("watch_btn_ak")) << "no count: index 0";
    // Selects the sniper, whose block would show its offer. The offer must still be hidden when
    // the frame ends, so the bought check has to run after the block.
    store().setInt("count", 2);
    frames(1);
    EXPECT_FALSE(shown("watch_btn_sniper")) << "its block shows it, the bought check hides it";
    EXPECT_EQ(text("current_coins"), "current coins : 42");
}

TEST_F(PurchasePanelsTest, TheM4IsNamedM1911ByItsHandlerAndM4ByTheNextRedraw) {
    open();
    // No frame passes between the handler and the first checks, so they see the handler's own
    // work. It stores the count, and the redraw in the next frame reads that count and writes its
    // own name over the handler's.
    menu->m6();
    EXPECT_EQ(text("weapons_name"), "Modern M1911");
    EXPECT_TRUE(shown("Sm6"));
    EXPECT_EQ(store().getInt("count"), 1);
    frames(1);
    EXPECT_EQ(text("weapons_name"), "Modern M4");
}

TEST_F(PurchasePanelsTest, APickRaisesOnlyItsOwnFlagAndOnlyWhileItIsNotBought) {
    open([](eng::PreferenceStore& s) { s.setString("weponm6", "True"); });
    // The flags are static members, read here through the class and not through the menu object.
    // No frame passes in this test after open, so what is checked comes from the handlers alone.
    menu->ak();
    EXPECT_TRUE(game::SelectionMenu::isAk);
    menu->sniper();
    EXPECT_TRUE(game::SelectionMenu::issniper);
    // Raising one flag has to lower the one before, or two weapons would be published as picked at
    // once.
    EXPECT_FALSE(game::SelectionMenu::isAk);
    for (const char* o : {"watch_btn_ak", "watch_btn_m6", "watch_btn_mp5"})
        EXPECT_FALSE(shown(o)) << o;
    menu->m6();
    EXPECT_FALSE(game::SelectionMenu::ism6) << "bought";
    // A pick of a bought weapon raises nothing but still lowers the sniper's flag, so all five are
    // down afterwards.
    EXPECT_FALSE(game::SelectionMenu::issniper || game::SelectionMenu::isAk ||
                 game::SelectionMenu::ismp5 || game::SelectionMenu::isbow);
    EXPECT_FALSE(shown("Sm6")) << "a bought M4 is hidden by its handler";
    // One click for each of the three picks, the bought M4 included.
    EXPECT_EQ(get<eng::AudioSource>("Main Camera")->plays(), 3);
    // The picker writes the same "count" key as the menu and keeps a copy in its own field, so the
    // two must agree after a pick.
    picker->Katana();
    EXPECT_EQ(store().getInt("count"), 5);
    EXPECT_EQ(picker->coun, 5);
    EXPECT_TRUE(shown("PKatana"));
    EXPECT_FALSE(shown("Pak"));
    EXPECT_EQ(picker->buttony, get<eng::Image>("Picker")) << "its own image, taken at start";
}

TEST_F(PurchasePanelsTest, PurchasesPayTheirPriceOnceAndClickAlways) {
    struct Case {
        const char* name;
        std::function<void(game::SelectionMenu&)> buy;
        const char* key;
        int coins, coinsAfter;
        const char* storedBefore;
        const char* storedAfter;
    };
    // 500 coins pay for the MP5 exactly, leaving 0. 999 are too few for the M4 and stay untouched.
    // The sniper takes 1500 of 2000 and leaves 500. Once its key holds "True", a second purchase
    // costs nothing and leaves the key as it was.
    const Case cases[] = {
        {"MP5 at its price", [](auto& m) { m.Get_MP5_click(); }, "weponmp5", 500, 0, "", "True"},
        {"M4 short", [](auto& m) { m.Get_M4_click(); }, "weponm6", 999, 999, "", ""},
        {"sniper", [](auto& m) { m.Getsniper_click(); }, "weponsniper", 2000, 500, "", "True"},
        {"sniper bought before", [](auto& m) { m.Getsniper_click(); }, "weponsniper", 2000, 2000,
         "True", "True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open([&](eng::PreferenceStore& s) {
            s.setInt("coins", c.coins);
            if (*c.storedBefore) s.setString(c.key, c.storedBefore);
        });
        // Called straight on the menu, so the count of one click below belongs to this purchase,
        // whether it went through or not.
        c.buy(*menu);
        EXPECT_EQ(store().getInt("coins"), c.coinsAfter);
        EXPECT_EQ(store().getString(c.key), c.storedAfter);
        EXPECT_EQ(get<eng::AudioSource>("Main Camera")->plays(), 1);
    }
}

}  // namespace
