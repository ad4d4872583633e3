// The whole road through the shops on the game's own scenes: the coins three cleared levels
// pay buy the revolver in the item shop, and the level then arms the player with it. The
// same road gives the same dumps, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../support/TestContent.h"
#include "Program.h"
#include "eng/Statics.h"

namespace {

namespace fs = std::filesystem;

using testing_support::readFile;

class ShopRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarnvale-shop-road-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int run(std::vector<std::string> args) {
        eng::statics().resetAll();
        std::vector<std::string> all = {"--headless", "--store", (dir / "prefs.db").string()};
        all.insert(all.end(), args.begin(), args.end());
        int code = app::runProgram(all);
        eng::statics().resetAll();
        return code;
    }
    // A fresh store that three cleared levels have paid into, then the road from the weapon
    // shop; returns the dump taken in the level.
    std::string road(const std::string& name) {
        fs::remove_all(dir / "prefs.db");
        EXPECT_EQ(run({"--start-scene", "snow green", "--static", "LevelsController.levelNo=1",
                       "--autoplay=3"}),
                  0);
        const fs::path dump = dir / (name + ".json");
        std::ofstream(dir / "road.txt") << "1 click \"Lets_play\"\n"
                                           "wait scene \"selection\"\n"
                                           "5 key Right press\n"
                                           "140 key Right press\n"
                                           "280 key Right press\n"
                                           "420 click \"m_BuyButton\"\n"
                                           "425 dump "
                                        << (dir / (name + "-shop.json")).string()
                                        << "\n430 click \"m_StartButton\"\n"
                                           "wait scene \"snow green\"\n"
                                           "30 dump "
                                        << dump.string() << "\n";
        EXPECT_EQ(run({"--start-scene", "weaponPannel", "--scenario", (dir / "road.txt").string()}),
                  0);
        return readFile(dump);
    }
    fs::path dir;
};

TEST_F(ShopRoadTest, LevelCoinsBuyTheRevolverThatTheLevelThenHandsThePlayer) {
    const std::string text = road("first");
    ASSERT_FALSE(text.empty());
    nlohmann::json shop = nlohmann::json::parse(readFile(dir / "first-shop.json"));
    EXPECT_EQ(shop["scene"], "selection");
    EXPECT_EQ(shop["objects"]["m_NameText"]["text"], "Revolver");
    EXPECT_EQ(shop["objects"]["m_MoneyText"]["text"], "800");
    nlohmann::json level = nlohmann::json::parse(text);
    EXPECT_EQ(level["scene"], "snow green");
    EXPECT_EQ(level["store"]["coins"]["value"], 800);
    EXPECT_EQ(level["store"]["Revolver"]["value"], 1);
    EXPECT_EQ(level["objects"]["Revolver"]["have_weapon"], true);
    EXPECT_EQ(level["objects"]["Shotgun"]["have_weapon"], false);
    EXPECT_EQ(road("second"), text) << "the same road, the same dump";

    // Back in the weapon shop, the reward dialog's second offer plays a video that pays 1000.
    const fs::path dump = dir / "reward.json";
    std::ofstream(dir / "reward.txt") << "5 click \"OpenDialogReward\"\n"
                                         "120 click \"coins_1000_rewards\"\n"
                                         "1500 dump "
                                      << dump.string() << "\n";
    ASSERT_EQ(run({"--start-scene", "weaponPannel", "--scenario", (dir / "reward.txt").string()}),
              0);
    nlohmann::json after = nlohmann::json::parse(readFile(dump));
    EXPECT_EQ(after["store"]["coins"]["value"], 1800);
    EXPECT_EQ(after["objects"]["RewardDialog"]["anim"], "in");
    EXPECT_EQ(after["objects"]["WeaponPaneel"]["active"], false);
}

}  // namespace
