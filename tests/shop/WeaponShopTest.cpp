// The weapon shop carousel: stepping (Back below 0 lands on 6 whatever the length), ownership
// by the exact stored value, the stat bars of every row, buying, and the ways out.
#include <gtest/gtest.h>

#include <filesystem>

#include "ShopSceneFixture.h"
#include "eng/AudioSource.h"
#include "eng/Image.h"
#include "eng/Text.h"
#include "eng/UiAnimation.h"
#include "foundation/PrefKeys.h"
#include "menus/ControlBackground.h"
#include "shop/weaponSelection.h"

namespace {

// The parts of the scene that tests vary, with defaults for the full carousel. needScore is raw
// JSON pasted into the scene, indexed by weapon. The default has eight prices for nine weapons, so
// index 8 has none, and index 0 has a price of 0.
struct ShopScene {
    int totalWeapons = 9;
    std::string needScore = "[0, 500, 750, 1000, 1500, 2000, 2500, 3000]";
    int displayObjects = 9;
    bool camera = true;
};

// Builds the scene text. The weapon objects W0, W1, ... all begin inactive, so one that is seen
// active was switched on by the shop. totalWeapons and displayObjects are independent, which lets
// a test have more carousel positions than objects.
std::string weaponShopScene(const ShopScene& s) {
    std::string displays, list;
    // Every display entry ends in a comma because more objects always follow it. The name list
    // closes its own array, so there the comma goes before each entry but the first.
    for (int i = 0; i < s.displayObjects; ++i) {
        displays += R"({"name": "W)" + std::to_string(i) + R"(", "active": false},)";
        list += std::string(i ? ", " : "") + "\"W" + std::to_string(i) + "\"";
    }
    // Makes an object with only a UiAnimation in the given state. Buy begins "in" and Equip, Title
    // and the bottom buttons "out", the opposite of what an owned first weapon should show, so
    // start has to move them all.
    auto anim = [](const char* name, const char* state) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "UiAnimation", "state": ")" + state + "\"}]},";
    };
    // The shop's audio_source is set to OwnSource even when a camera with its own source is
    // present. That is how the tests can tell whether start replaced it.
    return std::string(R"({"objects": [)") +
           (s.camera ? R"({"name": "Main Camera", "components": [{"type": "Camera"},
                {"type": "AudioSource", "clip": "click"}]},)"
                     : "") +
           R"({"name": "OwnSource", "components": [{"type": "AudioSource"}]},
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": true}]},
      {"name": "currnt_coins", "components": [{"type": "Text"}]},
      {"name": "scoreNeedTxt", "components": [{"type": "Text"}]},
      {"name": "Weapons_names", "components": [{"type": "Text"}]},
      {"name": "DamageBar", "components": [{"type": "Image"}]},
      {"name": "FirerateBar", "components": [{"type": "Image"}]},
      {"name": "RangeBar", "components": [{"type": "Image"}]},
      {"name": "ForceBar", "components": [{"type": "Image"}]},
      {"name": "WeaponPaneel"},)" +
           anim("Buy", "in") + anim("Equip", "out") + anim("Title", "out") +
           anim("NotEnough", "out") + anim("Store", "out") + anim("Bottom1", "out") +
           anim("Bottom2", "out") + displays +
           R"({"name": "Shop", "components": [{"type": "weaponSelection",
        "currnt_coins": "currnt_coins", "audio_source": "OwnSource", "audioclip": "click",
        "musicBk": "Music", "NeedScore": )" +
           s.needScore + R"(, "scoreNeedTxt": "scoreNeedTxt",
        "WeaponPaneel": "WeaponPaneel", "Buy_need_btn": "Buy", "Equiped_weapon": "Equip",
        "bottm_buttons_Anim": ["Bottom1", "Bottom2"], "StorePannel_Anim": "Store",
        "NotEnough_COINS_Paneel": "NotEnough", "title_weapon_Anim": "Title",
        "weapons_objects": [)" +
           list + R"(], "Weapons_names": "Weapons_names", "DamageBar": "DamageBar",
        "FirerateBar": "FirerateBar", "RangeBar": "RangeBar", "ForceBar": "ForceBar",
        "total_weapons": )" +
           std::to_string(s.totalWeapons) + "}]}]}";
}

class WeaponShopTest : public ShopSceneFixture {
protected:
    // One frame lets the component's start run before the pointer is taken. Each call loads a new
    // engine, so tests may call this in a loop, but nothing fetched from an earlier scene may be
    // used afterwards.
    void open(const ShopScene& s = {},
              const std::function<void(eng::PreferenceStore&)>& prepare = {}) {
        start(weaponShopScene(s), prepare);
        frames(1);
        shop = get<game::weaponSelection>("Shop");
    }
    bool in(const std::string& name) { return get<eng::UiAnimation>(name)->isIn(); }
    std::string text(const std::string& name) { return get<eng::Text>(name)->text; }
    float fill(const std::string& name) { return get<eng::Image>(name)->fillAmount; }
    // Steps with Next from the start to `index`.
    void showIndex(int index) {
        // Steps count from the weapon currently shown, so the argument is an index only while the
        // shop stands at 0. From index 2, showIndex(6) ends at 8.
        for (int i = 0; i < index; ++i)
            shop->Next();
    }
    game::weaponSelection* shop = nullptr;
};

// Only the coins are seeded, so the pistol has to count as owned without any stored value. Its
// damage of 75 on a scale of 500 fills 0.15 of the bar.
TEST_F(WeaponShopTest, StartShowsThePistolOwnedWithTheStartingBalanceAndTheCameraSource) {
    open({}, [](eng::PreferenceStore& s) { s.setInt("coins", 1234); });
    EXPECT_EQ(text("currnt_coins"), "1234");
    EXPECT_EQ(text("Weapons_names"), "Pistol");
    EXPECT_TRUE(in("Equip"));
    EXPECT_FALSE(in("Buy"));
    EXPECT_TRUE(in("Title"));
    EXPECT_TRUE(in("Bottom1") && in("Bottom2"));
    EXPECT_TRUE(shown("W0"));
    EXPECT_FALSE(shown("W1")) << "the other display objects keep the scene's state";
    EXPECT_FLOAT_EQ(fill("DamageBar"), 75.0f / 500);
    EXPECT_EQ(shop->audio_source, get<eng::AudioSource>("Main Camera"));
}

TEST_F(WeaponShopTest, WithoutAMainCameraTheClickStaysOnTheSourceTheSceneSet) {
    // Sound is set to 1 because Play_clip stays silent with other values, and the play count would
    // then prove nothing.
    open({.camera = false}, [](eng::PreferenceStore& s) { s.setInt("Sound", 1); });
    EXPECT_EQ(shop->audio_source, get<eng::AudioSource>("OwnSource"));
    shop->Play_clip();
    nlohmann::json e;
    get<eng::AudioSource>("OwnSource")->dumpState(e);
    EXPECT_EQ(e["plays"], 1);
}

// Next wraps by total_weapons, but Back from 0 goes to a fixed 6. With a total of 5 the ids run 0
// to 4 and back to 0, then Back gives 6, 5, 4 and on down to 0, passing through two ids that Next
// never reaches there.
TEST_F(WeaponShopTest, NextWrapsAtTheLengthAndBackBelowZeroLandsOnSix) {
    for (int total : {9, 5}) {
        SCOPED_TRACE("total_weapons " + std::to_string(total));
        open({.totalWeapons = total});
        for (int i = 0; i < total; ++i) {
            ASSERT_EQ(shop->weaponsId(), i);
            shop->Next();
        }
        EXPECT_EQ(shop->weaponsId(), 0) << "Next from the last wraps to 0";
        shop->Back();
        EXPECT_EQ(shop->weaponsId(), 6) << "Back from 0";
        EXPECT_EQ(text("Weapons_names"), "Machine Gun");
        shop->Back();
        EXPECT_EQ(shop->weaponsId(), 5);
        for (int i = 4; i >= 0; --i) {
            shop->Back();
            EXPECT_EQ(shop->weaponsId(), i);
        }
        // Only the carousel's own objects are switched: the one shown and none of the rest.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(shown("W" + std::to_string(i)), i == 0) << i;
        EXPECT_TRUE(logged("weapon ID: 6"));
    }
    // Next from 6 when 6 is past the end of a short carousel starts again.
    open({.totalWeapons = 5});
    // Back lands on 6 and Next would make it 7. The wrap must therefore catch anything at or past
    // the length; a test for equality with 5 would let 7 through.
    shop->Back();
    shop->Next();
    EXPECT_EQ(shop->weaponsId(), 0);
}

// Walks the carousel once, with the index doubling as the row in kWeapons. Damage, force and range
// are divided by 500, 600 and 1000, while the fire rate goes to its bar undivided.
TEST_F(WeaponShopTest, EveryRowFillsItsBarsAndNamesItsWeapon) {
    open();
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const auto& w = game::weaponSelection::kWeapons[static_cast<size_t>(i)];
        EXPECT_EQ(text("Weapons_names"), w.name);
        EXPECT_FLOAT_EQ(fill("DamageBar"), w.damage / 500);
        EXPECT_FLOAT_EQ(fill("ForceBar"), w.force / 600);
        EXPECT_FLOAT_EQ(fill("RangeBar"), w.range / 1000);
        EXPECT_FLOAT_EQ(fill("FirerateBar"), w.fireRate) << "the fire rate itself";
        shop->Next();
    }
    // Spot checks against the weapon table, so a wrong row in it shows.
    EXPECT_STREQ(game::weaponSelection::kWeapons[6].key, game::keys::IsKatana);
    // The loop takes its expected values from the same table the shop reads, so only fixed numbers
    // can expose a bad row. A range of 1000 fills the bar completely, and 1.65 fills just 0.00165
    // of it.
    EXPECT_FLOAT_EQ(game::weaponSelection::kWeapons[5].range, 1000);
    EXPECT_FLOAT_EQ(game::weaponSelection::kWeapons[8].range, 1.65f);
}

// The comparison is exact, including case, and the accepted word depends on the weapon: "true" for
// the MP5 but "EQUIPED" for the shotgun, where "true" leaves it unowned.
TEST_F(WeaponShopTest, OwnedOnlyWithTheExactOwnedValue) {
    struct Case {
        int index;
        const char* key;
        const char* value;
        bool owned;
    };
    const Case cases[] = {
        {1, "IsMp5", "true", true},        {1, "IsMp5", "True", false},
        {4, "Isshotgun", "EQUIPED", true}, {4, "Isshotgun", "true", false},
        {6, "IsKatana", "true", true},     {7, "IsBow", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        open({}, [&](eng::PreferenceStore& s) { s.setString(c.key, c.value); });
        showIndex(c.index);
        EXPECT_EQ(in("Equip"), c.owned);
        EXPECT_EQ(in("Buy"), !c.owned);
        // Repeats the default needScore of ShopScene, so the two must be changed together. The
        // cases use indexes up to 7, the last one with a price.
        const int prices[] = {0, 500, 750, 1000, 1500, 2000, 2500, 3000};
        if (!c.owned) {
            EXPECT_EQ(text("scoreNeedTxt"), std::to_string(prices[c.index]));
        }
    }
}

// Each row gives the balance before and after. At 1500 the shotgun leaves 0 and is granted; at
// 1499 nothing is taken and the not-enough panel comes in. The pistol and the knife, at either end
// of the carousel, take nothing however many coins there are, and raise no panel.
TEST_F(WeaponShopTest, BuyingTakesThePriceAtOrAboveItAndNothingBelowOrForFreeWeapons) {
    struct Case {
        const char* name;
        int index;
        int coins;
        int coinsAfter;
        const char* stored;  // under the weapon's key afterwards; "" for none
        bool notEnough;
        const char* logLine;  // "" for none
    };
    const Case cases[] = {
        {"exact price", 4, 1500, 0, "EQUIPED", false, "SHOT GUN"},
        {"more than the price", 1, 600, 100, "true", false, "MP5 got it"},
        {"one short", 4, 1499, 1499, "", true, ""},
        {"the pistol", 0, 5000, 5000, "", false, ""},
        {"the knife", 8, 5000, 5000, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open({}, [&](eng::PreferenceStore& s) { s.setInt("coins", c.coins); });
        showIndex(c.index);
        shop->BuyWeapon();
        EXPECT_EQ(store().getInt("coins"), c.coinsAfter);
        // Only rows 1 to 7 are looked up by key; the two free weapons are left out.
        if (c.index >= 1 && c.index <= 7) {
            EXPECT_EQ(store().getString(game::weaponSelection::kWeapons[c.index].key), c.stored);
        }
        EXPECT_EQ(in("NotEnough"), c.notEnough);
        // The weapon panel and the not-enough panel exclude each other, so a refused purchase must
        // hide the first as it brings in the second.
        EXPECT_EQ(shown("WeaponPaneel"), !c.notEnough);
        // True when the stored text is not empty, that is, for the two rows that really buy.
        if (*c.stored) {
            EXPECT_TRUE(in("Equip"));
            EXPECT_FALSE(in("Buy"));
            // The label is not refreshed by a purchase: after buying the MP5 with 600 coins the
            // store holds 100 and the label still reads 600.
            EXPECT_EQ(text("currnt_coins"), std::to_string(c.coins)) << "set only at start";
        }
        // Checks both messages at once, so a row without a log line fails if either purchase
        // message appears.
        EXPECT_EQ(logged("SHOT GUN") || logged("MP5 got it"), *c.logLine != 0);
        if (*c.logLine) {
            EXPECT_TRUE(logged(c.logLine));
        }
    }
}

// The 3000 coins more than cover the price of 750, so ownership alone can be what stops the
// charge.
TEST_F(WeaponShopTest, AWeaponOwnedAlreadyIsNotPaidAgain) {
    open({}, [](eng::PreferenceStore& s) {
        s.setInt("coins", 3000);
        s.setString("IsM4", "true");
    });
    showIndex(2);
    shop->BuyWeapon();
    EXPECT_EQ(store().getInt("coins"), 3000);
}

// 800 coins less the MP5's 500 leaves 300. Balance and weapon must share one write, so the file
// cannot hold the payment without the gun or the gun without the payment.
TEST_F(WeaponShopTest, APurchaseSavesOnceWithBothThePriceAndTheWeapon) {
    storePath_ = content_.dir() + "/prefs.db";
    open({}, [](eng::PreferenceStore& s) { s.setInt("coins", 800); });
    showIndex(1);
    // Taken just before the purchase, so that writes made while the scene started are not counted.
    const uint64_t writes = store().writeCount();
    shop->BuyWeapon();
    EXPECT_EQ(store().writeCount(), writes + 1);
    eng::PreferenceStore onDisk(storePath_);
    EXPECT_EQ(onDisk.getInt("coins"), 300);
    EXPECT_EQ(onDisk.getString("IsMp5"), "true");
}

// With two prices, index 2 has none and must count as not for sale rather than as free. The large
// balance rules out a refusal for lack of coins.
TEST_F(WeaponShopTest, AWeaponWithoutAPriceOrObjectShowsNoBuyButtonAndCannotBeBought) {
    open({.needScore = "[0, 500]", .displayObjects = 3},
         [](eng::PreferenceStore& s) { s.setInt("coins", 99999); });
    showIndex(2);
    EXPECT_FALSE(in("Buy"));
    EXPECT_FALSE(in("Equip"));
    shop->BuyWeapon();
    EXPECT_EQ(store().getInt("coins"), 99999);
    EXPECT_EQ(store().getString("IsM4"), "");
    // total_weapons is still 9, so the carousel goes on past W2, the last object. The name must
    // keep changing although there is nothing to switch on.
    showIndex(6);  // on to index 8, past the three objects there are
    EXPECT_EQ(shop->weaponsId(), 8);
    EXPECT_EQ(text("Weapons_names"), "KNIFE");
}

// The two settings are read differently: music plays for 1 and for 2 and stops only at 0, whereas
// the click needs exactly 1, so both 0 and 2 silence it.
TEST_F(WeaponShopTest, MusicPlaysUnlessOffAndTheClickOnlyWhenSoundIsOne) {
    struct Case {
        int music, sound;
        bool musicPlays;
        int clicks;
    };
    for (const Case c : {Case{2, 1, true, 1}, Case{0, 2, false, 0}, Case{1, 0, true, 0}}) {
        SCOPED_TRACE("Music " + std::to_string(c.music) + ", Sound " + std::to_string(c.sound));
        open({}, [&](eng::PreferenceStore& s) {
            s.setInt("Music", c.music);
            s.setInt("Sound", c.sound);
        });
        EXPECT_EQ(get<eng::AudioSource>("Music")->isPlaying(), c.musicPlays);
        auto* click = get<eng::AudioSource>("Main Camera");
        // This direct play accounts for the 1 in the expected count, and Play_clip adds one more
        // only when Sound is 1.
        click->play();  // a click already sounding is never stopped by a silent press
        shop->Play_clip();
        EXPECT_EQ(click->plays(), 1 + c.clicks);
        EXPECT_TRUE(click->isPlaying());
    }
}

// With no coins, the weapon at index 3 costs 1000 and is refused, which brings in the not-enough
// panel. From there both ways back are followed, through the reward dialog and through OK, and
// each must show the weapon panel again.
TEST_F(WeaponShopTest, PanelsOpenAndCloseAroundTheWeaponPanel) {
    open({}, [](eng::PreferenceStore& s) { s.setInt("coins", 0); });
    showIndex(3);
    shop->BuyWeapon();
    ASSERT_TRUE(in("NotEnough"));
    shop->OpenDialogReward();
    EXPECT_FALSE(in("NotEnough"));
    EXPECT_TRUE(in("Store"));
    EXPECT_FALSE(shown("WeaponPaneel"));
    shop->CloseDialogReward();
    EXPECT_FALSE(in("Store"));
    EXPECT_TRUE(shown("WeaponPaneel"));
    // Refused a second time only to bring the not-enough panel back, so that OK_btn has something
    // to close.
    shop->BuyWeapon();
    shop->OK_btn();
    EXPECT_FALSE(in("NotEnough"));
    EXPECT_TRUE(shown("WeaponPaneel"));
}

TEST_F(WeaponShopTest, TheWaysOutLoadTheirScenes) {
    struct Case {
        const char* name;
        std::function<void(game::weaponSelection&)> press;
        const char* scene;
        int frames;
    };
    const Case cases[] = {
        {"Lets_play at once", [](auto& s) { s.Lets_play(); }, "selection", 1},
        {"the menu", [](auto& s) { s.GOTo_MENU(); }, "Game menu", 10},
        {"start in campaign 1",
         [](auto& s) {
             // Set in the press itself, after the scene has started, so each campaign case fixes
             // the flag that StartGameNow goes by instead of relying on what the case before it
             // left.
             game::ControlBackground::isDryScene = true;
             s.StartGameNow();
         },
         "Dry", 10},
        {"start in campaign 2",
         [](auto& s) {
             game::ControlBackground::isDryScene = false;
             s.StartGameNow();
         },
         "snow green", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        c.press(*shop);
        frames(c.frames);
        EXPECT_EQ(engine_->sceneName(), c.scene);
    }
}

}  // namespace
