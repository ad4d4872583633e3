// The whole menu road as a player walks it, played by the headless runner from a scenario on
// an empty store and read back from its dumps: main menu, campaign 1's selector, the first
// level, the game menu with its help and settings, the missions and back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Program.h"
#include "eng/Statics.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test works in a scratch directory of its own holding the scenario, the store and the dumps.
// The program runs to its end first and the test reads the files afterwards, so every check is
// about a snapshot, not the live engine.
class MenuRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        dir = fs::temp_directory_path() / ("tarnvale-road-" + std::to_string(::getpid()));
        // An earlier run with the same process id may have left a store or dumps here. The road
        // must begin on an empty store, and an old dump could hide that a new one was not written.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Reads the whole file before parsing, so a dump that is missing or empty fails by its name
    // instead of as a parse error. The caller then gets an empty object, in which a lookup gives
    // null, so the comparisons that follow fail one by one.
    json dump(const std::string& name) const {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_FALSE(ss.str().empty()) << name << " was not written";
        return ss.str().empty() ? json::object() : json::parse(ss.str());
    }
    fs::path dir;
};

TEST_F(MenuRoad, FromTheMainMenuToALevelAndBackThroughTheGameMenuAndTheMissions) {
    const std::string d = dir.string() + "/";
    // The leading numbers start over after each wait line, so a step is timed from the arrival in
    // its scene and not from the start of the run. The dump paths are spliced in whole, which puts
    // the dumps in the scratch directory whatever the working directory is. The stream is a
    // temporary: it is flushed and closed at the end of this statement, before the program opens
    // the file.
    std::ofstream(dir / "road.txt") << "1 click \"StartGame\"\n"
                                       "3 click \"weaponSceneLoadDry 1\"\n"
                                       "wait scene \"LevelSelector 1\"\n"
                                       "2 dump "
                                    << d
                                    << "selector.json\n"
                                       "3 click \"levelsbtns 1\"\n"
                                       "4 click \"startBtn\"\n"
                                       "wait scene \"snow green\"\n"
                                       "2 dump "
                                    << d
                                    << "level.json\n"
                                       "5 click \"Pause_button\"\n"
                                       "6 dump "
                                    << d
                                    << "paused.json\n"
                                       "7 click \"Menu\"\n"
                                       "wait scene \"Game menu\"\n"
                                       "2 dump "
                                    << d
                                    << "help.json\n"
                                       "3 key A press\n"
                                       "5 dump "
                                    << d
                                    << "step.json\n"
                                       "6 click \"NverShow\"\n"
                                       "7 click \"Exit_btn\"\n"
                                       "8 click \"Settings_btn\"\n"
                                       "10 click \"Control_btn\"\n"
                                       "11 click \"Reset_Settings\"\n"
                                       "13 dump "
                                    << d
                                    << "settings.json\n"
                                       "14 click \"Close_Settings_btn\"\n"
                                       "15 click \"laod_scen\"\n"
                                       "wait scene \"Main menu\"\n"
                                       "2 click \"StartGame\"\n"
                                       "3 click \"weaponSceneLoadSnowGreen\"\n"
                                       "wait scene \"Missions\"\n"
                                       "2 dump "
                                    << d
                                    << "missions.json\n"
                                       "3 click \"Back_menu\"\n"
                                       "wait scene \"Main menu\"\n"
                                       "2 dump "
                                    << d
                                    << "home.json\n"
                                       "3 key Escape press\n"
                                       "6 dump "
                                    << d << "back-key.json\n";
    // The statics belong to the process, so a test that ran earlier may have changed them. Without
    // this reset the first dump could show a level number other than 0.
    eng::statics().resetAll();
    // A failed run leaves dumps unwritten, so the test stops here instead of reporting each
    // missing file.
    ASSERT_EQ(app::runProgram({"--headless", "--store", d + "s.db", "--scenario", d + "road.txt",
                               "--frames", "3000"}),
              0);

    json selector = dump("selector.json");
    EXPECT_EQ(selector["statics"]["ControlBackground.isDryScene"], true);
    // No level is chosen yet at this dump. The click on levelsbtns 1 comes after it, and
    // level.json then shows 1.
    EXPECT_EQ(selector["statics"]["LevelsController.levelNo"], 0);
    EXPECT_EQ(selector["store"]["level1"]["value"], 0);
    EXPECT_EQ(selector["store"]["currlevel1"]["value"], 1);
    EXPECT_EQ(selector["objects"]["levelsbtns 1"]["color"], json::parse("[0.95, 0.65, 0.15, 1.0]"));
    // contains looks without adding anything, whereas [] on a json object that is not const would
    // insert the missing key as null.
    EXPECT_FALSE(selector["store"].contains("Music")) << "the menu stored no switch";

    json level = dump("level.json");
    EXPECT_EQ(level["statics"]["LevelsController.levelNo"], 1);
    EXPECT_EQ(level["cursor"], json::parse(R"({"lock": "confined", "visible": false})"));
    json paused = dump("paused.json");
    EXPECT_EQ(paused["objects"]["PausePanel"]["active"], true);
    EXPECT_EQ(paused["cursor"]["lock"], "confined")
        << "the game's own setting; the window frees it";

    json help = dump("help.json");
    EXPECT_EQ(help["objects"]["Help_dialog"]["active"], true);
    EXPECT_EQ(help["time_scale"], 0);
    json step = dump("step.json");
    // The dump just before the key press showed time scale 0, so the guide has to move while game
    // time stands still.
    EXPECT_GT(step["objects"]["player1"]["position"][0].get<float>(), 0) << "A moved the guide";

    json settings = dump("settings.json");
    EXPECT_EQ(settings["store"]["NeverShow"]["value"], "HELP");
    EXPECT_EQ(settings["time_scale"], 1);
    EXPECT_EQ(settings["objects"]["Help_dialog"]["active"], false);
    // The reset value 3 is checked in three places, the store, the label and the static the camera
    // reads, because updating one does not prove the others followed.
    EXPECT_EQ(settings["store"]["sens"]["value"], 3);
    EXPECT_EQ(settings["objects"]["sen_valuse"]["text"], "3");
    EXPECT_EQ(settings["objects"]["smooth_text"]["text"], "0.35");
    EXPECT_EQ(settings["statics"]["CameraLook.sensitivity"], 3);

    json missions = dump("missions.json");
    EXPECT_EQ(missions["time_scale"], 1);
    EXPECT_EQ(missions["statics"]["MissionSelect.isLevelMode"], true);
    // The selector dump had true here. The second trip from the main menu used the snow green
    // button, which must overwrite the earlier choice.
    EXPECT_EQ(missions["statics"]["ControlBackground.isDryScene"], false);
    EXPECT_EQ(missions["objects"]["mainSelectionAnim 1"]["anim"], "in");

    json home = dump("home.json");
    EXPECT_EQ(home["scene"], "Main menu");
    EXPECT_EQ(home["scene_index"], 0);
    EXPECT_EQ(home["objects"]["menuAnims 2"]["anim"], "in");
    json back = dump("back-key.json");
    // Three steps lie between the Escape press and this dump, so a panel that had reacted would
    // show it. The expected panels are those of the untouched main menu.
    EXPECT_EQ(back["scene"], "Main menu") << "the back key does nothing in the main menu";
    EXPECT_EQ(back["objects"]["menuAnims 2"]["anim"], "in");
    EXPECT_EQ(back["objects"]["ScenePannel"]["anim"], "out");
}

}  // namespace
