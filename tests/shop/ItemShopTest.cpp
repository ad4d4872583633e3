// The carousel item shop: its balance at start, the focused item's labels and buttons,
// buying at the price, short and owned, the carousel it switches on and off, and the level's
// weapon grant from the item keys.
#include <gtest/gtest.h>

#include "ShopSceneFixture.h"
#include "ShopScenes.h"
#include "eng/AudioSource.h"
#include "eng/Text.h"
#include "eng/kits/PlayerWeapon.h"
#include "shop/CharacterSelectionController.h"
#include "shop/ExampleShopController.h"

namespace {

// Plays the shop and its carousel together, then the level's weapon grant that reads the same item
// keys. The carousel decides which object is in focus, the shop turns that index into an item once
// per frame and sets labels and buttons, and BuyItem works on the item in focus and writes to the
// store. Tests therefore prepare the store before the start, let a frame pass, and then read
// labels, buttons and keys. The store is the only link between shop and level: an item's name is
// its key, and the int 1 means owned.
class ItemShopTest : public ShopSceneFixture {
protected:
    void open(const std::string& scene,
              const std::function<void(eng::PreferenceStore&)>& prepare = {}) {
        // Clicks sound: the item shop's click obeys "Sound".
        start(scene, [&](eng::PreferenceStore& s) {
            // Set before prepare runs, so a test can still override it.
            s.setInt("Sound", 1);
            if (prepare) prepare(s);
        });
        frames(1);
        shop = get<game::ExampleShopController>("Shop");
        carousel = get<game::CharacterSelectionController>("Carousel");
    }
    void openSeven(const std::function<void(eng::PreferenceStore&)>& prepare = {}) {
        open(itemShopScene(7, kSevenItems), prepare);
    }
    std::string text(const std::string& name) { return get<eng::Text>(name)->text; }
    int clicks() { return get<eng::AudioSource>("Shop")->plays(); }
    // One step of the carousel to the right neighbour, played out.
    void stepRight() {
        // A request made during a step is dropped, so the step has to finish before the next call.
        // It needs sixteen frames plus one to unlock; 22 leave some room.
        carousel->ScrollRight();
        frames(22);
    }
    game::ExampleShopController* shop = nullptr;
    game::CharacterSelectionController* carousel = nullptr;
};

TEST_F(ItemShopTest, TheBalanceComesFromItsKeyWithTheSceneValueAsDefault) {
    struct Case {
        const char* name;
        std::string extra;
        int coins;  // -1: absent
        const char* label;
    };
    // The last case stores 1100 coins but names no money key, so the shop keeps the 4200 written
    // in its scene. In the second case the key is named but absent, and the scene's 0 is the
    // default.
    const Case cases[] = {
        {"coins stored", R"(, "moneyPreferenceStoreName": "coins", "m_MoneyLeft": 0)", 1100,
         "1100 COINS"},
        {"coins absent", R"(, "moneyPreferenceStoreName": "coins", "m_MoneyLeft": 0)", -1,
         "0 COINS"},
        {"the shop's own balance", "", 1100, "4200 COINS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The money settings go into the shop component, while -1 leaves the key out of the store
        // altogether instead of storing a number.
        open(itemShopScene(7, kSevenItems, "", c.extra), [&](eng::PreferenceStore& s) {
            if (c.coins >= 0) s.setInt("coins", c.coins);
        });
        EXPECT_EQ(text("Money"), c.label);
    }
}

TEST_F(ItemShopTest, TheFreeItemsAreOwnedFromTheFirstStart) {
    openSeven();
    for (const char* key : {"Knife", "PISTOL", "Bat"})
        EXPECT_EQ(store().getInt(key), 1) << key;
    EXPECT_EQ(text("Name"), "Knife");
    EXPECT_EQ(text("Price"), "Already Purchased!");
    EXPECT_TRUE(shown("Start"));
    EXPECT_FALSE(shown("Buy"));
    // The free items were written to the store during the start, and those writes are still
    // pending.
    EXPECT_TRUE(store().hasUnsavedChanges()) << "the shop itself never saves";
}

TEST_F(ItemShopTest, ALockedItemShowsItsPriceAndTheBuyButton) {
    // Item 4 is neither free nor in the store, so it is locked.
    openSeven([](eng::PreferenceStore& s) { s.setInt("SelectedIndex", 4); });
    EXPECT_EQ(shop->selectedIndex(), 4);
    EXPECT_EQ(text("Name"), "Shotgun");
    EXPECT_EQ(text("Price"), "1200");
    EXPECT_TRUE(shown("Buy"));
    EXPECT_FALSE(shown("Start"));
}

TEST_F(ItemShopTest, FocusBeyondTheItemsShowsTheLastAndNoFocusLeavesEverything) {
    // Nine objects in the row for seven items.
    open(itemShopScene(9, kSevenItems),
         [](eng::PreferenceStore& s) { s.setInt("SelectedIndex", 8); });
    EXPECT_EQ(carousel->GetSelectedObjectIndex(), 8);
    EXPECT_EQ(text("Name"), "Thumper");
    // Focus 8 is limited to the last item, 7 - 1 = 6, while the carousel itself still reports 8.
    EXPECT_EQ(shop->selectedIndex(), 6);
    // A saved index of the row's length leaves nothing in focus.
    open(itemShopScene(7, kSevenItems),
         [](eng::PreferenceStore& s) { s.setInt("SelectedIndex", 7); });
    EXPECT_EQ(carousel->GetSelectedObjectIndex(), -1);
    EXPECT_EQ(text("Name"), "") << "left as the scene has it";
    EXPECT_EQ(text("Price"), "");
    EXPECT_TRUE(shown("Start")) << "the start's choice for item 0, the owned knife, stays";
    // Plenty of money, so that a purchase could only fail for want of a focused item.
    store().setInt("coins", 5000);
    shop->BuyItem();
    EXPECT_EQ(clicks(), 1) << "only the click";
    EXPECT_EQ(store().getInt("coins"), 5000);
    EXPECT_FALSE(store().hasKey("Player"));
}

TEST_F(ItemShopTest, BuyingAtThePriceUnlocksAndLeavesTheBareBalance) {
    openSeven([](eng::PreferenceStore& s) {
        // Exactly the price: 300 - 300 = 0, so the comparison has to let equality through.
        s.setInt("coins", 300);
        s.setInt("SelectedIndex", 3);
    });
    shop->BuyItem();
    EXPECT_EQ(store().getInt("Revolver"), 1);
    EXPECT_EQ(store().getInt("coins"), 0);
    EXPECT_EQ(text("Money"), "0") << "no COINS after a purchase";
    // The chosen item is recorded under two keys, "Player" and "SelectedIndex", and both must hold
    // the item's index.
    EXPECT_EQ(store().getInt("Player"), 3);
    EXPECT_EQ(store().getInt("SelectedIndex"), 3);
    EXPECT_TRUE(shown("Start"));
    EXPECT_FALSE(shown("Buy"));
    EXPECT_EQ(clicks(), 1);
    // The balance and the buttons change within the call, but the price label is only checked
    // after the next frame's redraw.
    frames(1);
    EXPECT_EQ(text("Price"), "Already Purchased!");
}

TEST_F(ItemShopTest, TooFewCoinsOnlyClicksAndAnOwnedItemOnlyRecordsTheChoice) {
    openSeven([](eng::PreferenceStore& s) {
        // One coin below the price of 300, the other side of the boundary in the test above.
        s.setInt("coins", 299);
        s.setInt("SelectedIndex", 3);
    });
    shop->BuyItem();
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(store().hasKey("Revolver"));
    EXPECT_EQ(store().getInt("coins"), 299);
    EXPECT_FALSE(store().hasKey("Player"));
    EXPECT_TRUE(shown("Buy"));

    openSeven([](eng::PreferenceStore& s) {
        s.setInt("coins", 5000);
        // Already owned, so the purchase branch is skipped and only the choice is stored, with the
        // 5000 coins untouched.
        s.setInt("Revolver", 1);
        s.setInt("SelectedIndex", 3);
    });
    shop->BuyItem();
    EXPECT_EQ(store().getInt("coins"), 5000) << "owned: no charge";
    EXPECT_EQ(store().getInt("Player"), 3);
    EXPECT_EQ(store().getInt("SelectedIndex"), 3);
}

TEST_F(ItemShopTest, TheRoadOfTheDoneWhenStepsRightThreeTimesAndBuysTheRevolver) {
    openSeven([](eng::PreferenceStore& s) { s.setInt("coins", 1100); });
    // From item 0, three steps reach item 3. Its price of 300 leaves 1100 - 300 = 800.
    for (int i = 0; i < 3; ++i)
        stepRight();
    EXPECT_EQ(text("Name"), "Revolver");
    EXPECT_EQ(text("Price"), "300");
    shop->BuyItem();
    EXPECT_EQ(store().getInt("coins"), 800);
    EXPECT_EQ(store().getInt("Revolver"), 1);
    EXPECT_EQ(clicks(), 4) << "three scroll clicks and the purchase";
}

TEST_F(ItemShopTest, TheShopSwitchesItsCarouselAndLeavesOneThatIsGone) {
    openSeven();
    object("Shop")->setActive(false);
    EXPECT_FALSE(shown("Carousel"));
    object("Shop")->setActive(true);
    EXPECT_TRUE(shown("Carousel"));
    // The object is gone only after the next frame, which is why a frame passes before the lookup
    // must fail.
    engine_->destroy(object("Carousel"));
    frames(1);
    ASSERT_EQ(object("Carousel"), nullptr);
    object("Shop")->setActive(false);  // must not touch the object that went
    frames(1);
    object("Shop")->setActive(true);
    frames(2);  // with no carousel nothing is in focus
    // The label keeps the last item drawn, since without a focus the shop redraws nothing.
    EXPECT_EQ(text("Name"), "Knife");
}

TEST_F(ItemShopTest, EmptyItemsAndAnEmptyRowDoNothing) {
    // No objects in the row and no items in the shop, so an index of 0 would already be out of
    // range in both.
    open(itemShopScene(0, ""), [](eng::PreferenceStore& s) { s.setInt("coins", 100); });
    frames(3);
    shop->BuyItem();
    carousel->ScrollLeft();
    carousel->ScrollRight();
    frames(3);
    // One from the purchase and one from each scroll request: the click does not depend on
    // anything being there.
    EXPECT_EQ(clicks(), 3);
    EXPECT_FALSE(carousel->lockMovement);
    EXPECT_EQ(text("Money"), "100 COINS");
}

TEST_F(ItemShopTest, ResetPurchasesRelocksEveryItemWithoutARefund) {
    openSeven([](eng::PreferenceStore& s) {
        s.setInt("coins", 700);
        s.setInt("Revolver", 1);
    });
    shop->ResetPurchases();
    for (const char* key : {"Knife", "PISTOL", "Bat", "Revolver", "Thumper"})
        EXPECT_EQ(store().getInt(key, -1), 0) << key;
    EXPECT_EQ(text("Money"), "700");
    EXPECT_EQ(store().getInt("coins"), 700);
}

// --- the level's grant ---------------------------------------------------------------------

class WeaponGrantTest : public ShopSceneFixture {};

// Ownership is tested as "equals 1", not as "not zero", and a string under the key does not count
// even when it reads "1".
TEST_F(WeaponGrantTest, OnlyTheIntOneUnderAnItemKeyArmsThePlayer) {
    struct Case {
        const char* name;
        std::function<void(eng::PreferenceStore&)> seed;
        bool granted;
    };
    const Case cases[] = {
        {"1", [](auto& s) { s.setInt("Revolver", 1); }, true},
        {"0", [](auto& s) { s.setInt("Revolver", 0); }, false},
        {"2", [](auto& s) { s.setInt("Revolver", 2); }, false},
        {"absent", [](auto&) {}, false},
        {"the string \"1\"", [](auto& s) { s.setString("Revolver", "1"); }, false},
    };
    const char* scene = R"({"objects": [
      {"name": "Player", "tag": "Player", "components": [{"type": "FirstPersonPlayer", "camera": "Player/Main Camera"}],
       "children": [{"name": "Main Camera", "components": [{"type": "Camera"}], "children": [
         {"name": "Chainsaw", "active": false, "components": [{"type": "PlayerWeapon", "haveWeapon": false, "slot": 6}]},
         {"name": "Shotgun", "active": false, "components": [{"type": "PlayerWeapon", "haveWeapon": false, "slot": 7}]},
         {"name": "Thumper", "active": false, "components": [{"type": "PlayerWeapon", "haveWeapon": false, "slot": 8}]},
         {"name": "Revolver", "active": false, "components": [{"type": "PlayerWeapon", "haveWeapon": false, "slot": 9}]}]}]},
      {"name": "Panel", "components": [{"type": "weaponPanel", "Chainsaw": "Player/Main Camera/Chainsaw",
        "Shotgun": "Player/Main Camera/Shotgun", "Thumper": "Player/Main Camera/Thumper",
        "Revolver": "Player/Main Camera/Revolver"}]}]})";
    // Each case starts the scene again, because the grant is made at the start from what the store
    // holds then.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(scene, c.seed);
        frames(1);
        EXPECT_EQ(object("Revolver")->get<eng::kits::PlayerWeapon>()->haveWeapon, c.granted);
        // Keys that were not set must not arm their weapons, which would catch a grant wired to
        // the wrong object.
        for (const char* other : {"Chainsaw", "Shotgun", "Thumper"})
            EXPECT_FALSE(object(other)->get<eng::kits::PlayerWeapon>()->haveWeapon) << other;
    }
    // All four, and the key the weapon selector writes as a string.
    start(scene, [](eng::PreferenceStore& s) {
        for (const char* k : {"Chainsaw", "Thumper", "Revolver"})
            s.setInt(k, 1);
        // The key exists but holds a string, so the shotgun must stay ungranted while its three
        // neighbours are armed.
        s.setString("Shotgun", "Eqshot");
    });
    frames(1);
    for (const char* k : {"Chainsaw", "Thumper", "Revolver"})
        EXPECT_TRUE(object(k)->get<eng::kits::PlayerWeapon>()->haveWeapon) << k;
    EXPECT_FALSE(object("Shotgun")->get<eng::kits::PlayerWeapon>()->haveWeapon);
}

}  // namespace
