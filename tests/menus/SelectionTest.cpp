// The environment and mission screen on the game's own "Missions": which panels each choice
// brings in and takes out, the mission flags across scenes, and the way back.
#include "MenuFixture.h"
#include "eng/AudioSource.h"
#include "menus/MAINSelection.h"
#include "menus/MissionSelect.h"

namespace {

using game::MissionSelect;

const char* kEnvironments[] = {"DustPaneelAnim", "GreenPaneel", "BuildingPaneel", "ArmyPaneel"};
const char* kSubLevels[] = {"Dsut_Sub_levels_Paneel", "building_Sub_levels_Paneel",
                            "jungle_Sub_levels_Paneel", "Army_Sub_levels_Paneel"};
const char* kMissions[] = {"Dust_hostage", "Dust_bombgs", "Dust_levelg", "Dust_Zombiesgg"};

class Missions : public MenuFixture {
protected:
    // "io" per element 1 and 2 of each environment: which are in.
    std::string environments() {
        std::string s;
        for (const char* e : kEnvironments)
            for (int n : {1, 2})
                s += in(std::string(e) + " " + std::to_string(n)) ? 'i' : 'o';
        return s;
    }
    bool anySubLevelIn() {
        for (const char* e : kSubLevels)
            for (int n : {1, 2})
                if (in(std::string(e) + " " + std::to_string(n))) return true;
        return false;
    }
    std::string missionPanels() {
        std::string s;
        for (const char* m : kMissions)
            s += in(m) ? 'i' : 'o';
        return s;
    }
    std::string flags() {
        return std::string(MissionSelect::isHosatge ? "H" : "-") +
               (MissionSelect::isbombsDisposal ? "B" : "-") +
               (MissionSelect::isLevelMode ? "L" : "-") + (MissionSelect::iszombies ? "Z" : "-");
    }
};

// Each environment's panels come in with what they hold, then its sub-level panels go out
// again: a sub-level panel inside a panel that came in ends out.
TEST_F(Missions, EachEnvironmentBringsItsPanelsInAndTheOthersOut) {
    open("Missions");
    engine_->time().setTimeScale(0);
    frames(2);
    EXPECT_EQ(engine_->time().timeScale(), 1);
    EXPECT_EQ(environments(), "oooooooo");
    EXPECT_TRUE(in("mainSelectionAnim 1"));
    EXPECT_EQ(flags(), "--L-") << "level mode is the mode of every visit";
    struct Case {
        const char* button;
        const char* panels;
        bool game::MAINSelection::*flag;
    } cases[] = {
        {"dustb", "iioooooo", &game::MAINSelection::isdust},
        {"buildingb", "ooiioooo", &game::MAINSelection::isbuilding},
        {"junglegb", "ooooiioo", &game::MAINSelection::isjungle},
        {"assultb", "ooooooii", &game::MAINSelection::isassult},
        {"dustb", "iioooooo", &game::MAINSelection::isdust},
    };
    auto& sel = comp<game::MAINSelection>("SelectionController");
    for (const Case& c : cases) {
        click(c.button);
        EXPECT_EQ(environments(), c.panels) << c.button;
        EXPECT_FALSE(anySubLevelIn()) << c.button;
        int set = sel.isdust + sel.isbuilding + sel.isjungle + sel.isassult;
        EXPECT_EQ(set, 1) << c.button;
        EXPECT_TRUE(sel.*c.flag) << c.button;
    }
    // Dust's first panel holds the four mission panels, which came in with it.
    EXPECT_EQ(missionPanels(), "iiii");
    EXPECT_TRUE(comp<eng::AudioSource>("Main Camera").isPlaying()) << "clicks whatever Sound says";
}

TEST_F(Missions, MissionChoicesShowOnePanelAndTheFlagsOutliveTheScene) {
    open("Missions");
    frames(2);
    click("dustb");
    struct Case {
        const char* button;
        const char* panels;
        const char* flags;
    } cases[] = {
        {"BombMode", "oioo", "-B--"},    {"HostageMode", "iooo", "H---"},
        {"ZombiesMode", "oooi", "---Z"}, {"LevelMode", "ooio", "--L-"},
        {"HostageMode", "iooo", "H---"},
    };
    for (const Case& c : cases) {
        click(c.button);
        EXPECT_EQ(missionPanels(), c.panels) << c.button;
        EXPECT_EQ(flags(), c.flags) << c.button;
    }
    // Back goes to build index 0 at once, with the choice kept; the next visit starts over.
    click("Back_menu");
    frames(1);
    EXPECT_EQ(engine_->sceneIndex(), 0);
    EXPECT_EQ(flags(), "H---");
    engine_->loadScene("Missions");
    frames(2);
    EXPECT_EQ(flags(), "--L-");
}

TEST_F(Missions, APanelsPlayButtonLoadsTheDryLevelWithItsBar) {
    open("Missions");
    frames(2);
    click("buildingb");
    click("GreenPaneel 1 play");
    EXPECT_TRUE(shown("laodingBK"));
    EXPECT_TRUE(reach("Dry"));
}

// Sub-level arrays shorter than the environment's: nothing at the missing indices to take out,
// and the rest of the choice still runs.
TEST_F(Missions, MissingSubLevelsAreSkipped) {
    openOwn(R"({"objects": [
      {"name": "g1", "components": [{"type": "UiAnimation", "state": "out"}]},
      {"name": "g2", "components": [{"type": "UiAnimation", "state": "out"}]},
      {"name": "s1", "components": [{"type": "UiAnimation"}]},
      {"name": "Sel", "components": [{"type": "MAINSelection", "mainSelectionAnim": ["g1", "g2"],
        "GreenPaneel": ["g1", "g2"], "building_Sub_levels_Paneel": ["s1"]}]}]})");
    frames(1);
    auto& sel = comp<game::MAINSelection>("Sel");
    sel.building();
    EXPECT_TRUE(in("g1"));
    EXPECT_TRUE(in("g2"));
    EXPECT_FALSE(in("s1"));
    EXPECT_TRUE(sel.isbuilding);
}

}  // namespace
