// The level selectors on the game's own "LevelSelector 1" and "LevelSelector 2": what a stored
// unlock index and the taps show, and which level the play button hands over.
#include "MenuFixture.h"
#include "levels/KitAdditions.h"
#include "levels/LevelsController.h"
#include "menus/ControlBackground.h"
#include "menus/LevelSelection1.h"

namespace {

using game::LevelsController;

// Each level button as letters, level 1 first: its colour (C chosen, O open, L locked), and
// whether its lock, its highlight and its preview show (1) or not (0).
constexpr int kAbsent = -1, kNoPlay = -1;

// Each string holds ten characters, so a character's position gives its level. With unlock index 3
// and level 2 tapped, "OCOOLLLLLL" reads: level 2 chosen, levels 1, 3 and 4 open, the rest locked.
struct Look {
    std::string colours, locks, highlights, previews;
};

class LevelSelector : public MenuFixture {
protected:
    // Passing kAbsent leaves that key unwritten, which is how a first visit is set up. The
    // campaign flag is set before the scene opens, so it is already in place when the selector
    // starts, and the scene, both keys and the flag agree on the campaign.
    void openCampaign(bool campaign1, int unlock, int current) {
        game::ControlBackground::isDryScene = campaign1;
        open(campaign1 ? "LevelSelector 1" : "LevelSelector 2", [&](eng::PreferenceStore& s) {
            if (unlock != kAbsent) s.setInt(campaign1 ? "level1" : "level2", unlock);
            if (current != kAbsent) s.setInt(campaign1 ? "currlevel1" : "currlevel2", current);
        });
        frames(2);
    }
    // The campaign must be the one that was opened, because the preview objects are named
    // differently in each scene.
    Look look(bool campaign1) {
        auto& sel = comp<game::LevelSelection1>("LevelSelection1");
        Look l;
        for (int i = 1; i <= 10; ++i) {
            eng::Color c = comp<eng::Image>("levelsbtns " + std::to_string(i)).color;
            // Colours are compared with the selector's own three rather than fixed values, so a
            // recoloured scene still passes. A colour that is none of them becomes '?', which
            // matches no expected string.
            l.colours += c == sel.CurUnlockedsp   ? 'C'
                         : c == sel.PreUnlockedsp ? 'O'
                         : c == sel.lockedsp      ? 'L'
                                                  : '?';
            l.locks += shown("lockedsbtns " + std::to_string(i)) ? '1' : '0';
            l.highlights += shown("CurrbtnsEffect " + std::to_string(i)) ? '1' : '0';
            l.previews +=
                shown((campaign1 ? "Sector " : "Outpost ") + std::to_string(i)) ? '1' : '0';
        }
        return l;
    }
};

TEST_F(LevelSelector, UnlockIndexTapsAndPlay) {
    struct Case {
        const char* what;
        bool campaign1;
        // The two count differently: unlock is an index from 0, current a level number from 1.
        // Unlock 3 therefore opens levels 1 to 4, while current 7 means level 7.
        int unlock, current;  // stored; kAbsent: not written
        // Level numbers from 1, tapped in order on the same screen; {2, 1} shows that an open
        // level recovers from a locked tap.
        std::vector<int> taps;
        Look expect;
        // Without a tap this is the raw unlock index, not a level: 3 while level 4 is highlighted.
        // An open tap replaces it with the tapped level, a locked tap leaves it alone, and an
        // index past the buttons writes nothing.
        int levelNoBeforePlay;
        const char* title;
        const char* message;
        bool playShown;
        // In campaign 1 an open tap wins over the stored level; in campaign 2 the stored level
        // wins even after a tap, so tapping 1 with 2 stored plays 2. Stored levels outside 1 to 10
        // are brought to the nearer end.
        int played;  // levelNo after play; kNoPlay: no play button to press
    } cases[] = {
        {"fresh install",
         true,
         kAbsent,
         kAbsent,
         {},
         {"CLLLLLLLLL", "0111111111", "1000000000", "1000000000"},
         0,
         "",
         "",
         true,
         1},
        {"a tap keeps its level in campaign 1",
         true,
         3,
         7,
         {2},
         {"OCOOLLLLLL", "0000111111", "0100000000", "0100000000"},
         2,
         "Sector 2",
         "",
         true,
         2},
        {"no tap plays the stored level",
         true,
         3,
         7,
         {},
         {"OOOCLLLLLL", "0000111111", "0001000000", "0001000000"},
         3,
         "",
         "",
         true,
         7},
        {"a locked tap",
         true,
         0,
         1,
         {2},
         {"CLLLLLLLLL", "0111111111", "0000000000", "0000000000"},
         0,
         "LOCKED",
         "Clear previous level to unlock this",
         false,
         kNoPlay},
        {"back to the open level",
         true,
         0,
         1,
         {2, 1},
         {"CLLLLLLLLL", "0111111111", "1000000000", "1000000000"},
         1,
         "Sector 1",
         "",
         true,
         1},
        {"campaign 2 names its level and always plays the stored one",
         false,
         1,
         2,
         {},
         {"OCLLLLLLLL", "0011111111", "0100000000", "0100000000"},
         1,
         "Outpost 2",
         "",
         true,
         2},
        {"campaign 2 after a tap",
         false,
         1,
         2,
         {1},
         {"COLLLLLLLL", "0011111111", "1000000000", "1000000000"},
         1,
         "Outpost 1",
         "",
         true,
         2},
        // Stored past the buttons: all ten open, nothing chosen, and the last button chooses 10.
        {"unlock index 12",
         true,
         12,
         4,
         {},
         {"OOOOOOOOOO", "0000000000", "0000000000", "0000000000"},
         77,
         "",
         "",
         true,
         4},
        {"unlock index 12, tap 10",
         true,
         12,
         4,
         {10},
         {"OOOOOOOOOC", "0000000000", "0000000001", "0000000001"},
         10,
         "Sector 10",
         "",
         true,
         10},
        // A counter past the last level hands over the last one.
        {"currlevel1 11",
         true,
         0,
         11,
         {},
         {"CLLLLLLLLL", "0111111111", "1000000000", "1000000000"},
         0,
         "",
         "",
         true,
         10},
        {"currlevel2 below 1",
         false,
         0,
         -3,
         {},
         {"CLLLLLLLLL", "0111111111", "1000000000", "1000000000"},
         0,
         "Outpost 1",
         "",
         true,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case leads to 77 by itself, so finding it again for unlock index 12 proves that
        // opening the screen wrote no level.
        LevelsController::levelNo = 77;  // what the run held before
        // Starts above zero so that the check after opening shows a real reset.
        game::CreatureAI::death_counter = 5;
        openCampaign(c.campaign1, c.unlock, c.current);
        EXPECT_EQ(game::CreatureAI::death_counter, 0);
        for (int lno : c.taps)
            click("levelsbtns " + std::to_string(lno));
        // Taken before play is pressed, since play hides the previews.
        Look l = look(c.campaign1);
        EXPECT_EQ(l.colours, c.expect.colours);
        EXPECT_EQ(l.locks, c.expect.locks);
        EXPECT_EQ(l.highlights, c.expect.highlights);
        EXPECT_EQ(l.previews, c.expect.previews);
        EXPECT_EQ(LevelsController::levelNo, c.levelNoBeforePlay);
        EXPECT_EQ(text("charcterName"), c.title);
        EXPECT_EQ(text("levelLocked"), c.message);
        EXPECT_EQ(shown("startBtn"), c.playShown);
        // The unlock index and current level are stored on first use only, and never moved.
        const char* unlockKey = c.campaign1 ? "level1" : "level2";
        const char* currentKey = c.campaign1 ? "currlevel1" : "currlevel2";
        const int storedCurrent = c.current == kAbsent ? 1 : c.current;
        // The fallback -99 tells a key that was never written from a stored 0, 1 or -3, so the
        // first-use defaults of 0 and 1 must really be in the store.
        EXPECT_EQ(store().getInt(unlockKey, -99), c.unlock == kAbsent ? 0 : c.unlock);
        EXPECT_EQ(store().getInt(currentKey, -99), storedCurrent);
        if (c.played == kNoPlay) continue;

        click("startBtn");
        EXPECT_EQ(LevelsController::levelNo, c.played);
        EXPECT_TRUE(shown("loadingImage"));
        EXPECT_EQ(look(c.campaign1).previews, "0000000000");
        // Holds for out-of-range values too: a stored 11 plays level 10 but stays 11.
        EXPECT_EQ(store().getInt(currentKey, -99), storedCurrent);
    }
}

TEST_F(LevelSelector, PlayLoadsTheCampaignsLevelSceneWithTheBarAndTheCounterIsLogged) {
    for (bool campaign1 : {true, false}) {
        // Campaign 1 gets 11, one past the last level, to bring out the log line checked after the
        // load.
        openCampaign(campaign1, 0, campaign1 ? 11 : 1);
        if (campaign1) {
            EXPECT_TRUE(logged("level 1"));
            EXPECT_TRUE(logged("its a level 1"));
        }
        EXPECT_TRUE(logged("I AM INTI THE TRUE"));
        click("startBtn");
        // Read before another frame runs, so the bar is seen empty first and then filling.
        EXPECT_EQ(comp<eng::Image>("ProgressBar").fillAmount, 0);
        frames(3);
        EXPECT_GT(comp<eng::Image>("ProgressBar").fillAmount, 0) << "the bar follows the load";
        ASSERT_TRUE(reach(campaign1 ? "snow green" : "snow green 2"));
        if (campaign1) {
            EXPECT_TRUE(logged("Stored currlevel1 11 is not a level; playing level 10"));
        }
    }
    // The loop ended in a level scene, so the selector has to be opened again to reach its back
    // button.
    openCampaign(true, 0, 1);
    click("BACKMENUINVEN");
    EXPECT_TRUE(reach("Main menu"));
}

// A selector built with fewer previews, locks and highlights than buttons, and a stored index
// past all of them: what is not there is skipped.
TEST_F(LevelSelector, ShortArraysAreSkipped) {
    // Set by hand because this test builds its own scene and bypasses openCampaign.
    game::ControlBackground::isDryScene = true;
    openOwn(R"({"objects": [
      {"name": "b1", "components": [{"type": "Image"}]},
      {"name": "b2", "components": [{"type": "Image"}]},
      {"name": "b3", "components": [{"type": "Image"}]},
      {"name": "p1"},
      {"name": "Sel", "components": [{"type": "LevelSelection1",
        "levelsbtns": ["b1", "b2", "b3"], "charcterList": ["p1"], "lockedsbtns": [],
        "CurrbtnsEffect": ["p1"]}]}]})");
    auto& sel = comp<game::LevelSelection1>("Sel");
    // Index 2 is the last of the three buttons and 5 lies past them. Tap 1 has a button, preview
    // and highlight, tap 3 only a button, taps 4 and 6 nothing at all.
    for (int unlock : {2, 5})
        for (int tap : {1, 3, 4, 6}) {
            store().setInt("level1", unlock);
            // Started again by hand so the newly stored index takes effect without reopening the
            // scene. LevelNo is called directly because levels 4 and 6 have no button to click.
            sel.onStarted();
            sel.LevelNo(tap);
        }
    sel.PlayStart();
    // The loops end on unlock 5 and tap 6: level 6 has index 5, which is still open, so its number
    // is kept and handed over.
    EXPECT_EQ(LevelsController::levelNo, 6) << "the last tap, an open level past the buttons";
}

}  // namespace
