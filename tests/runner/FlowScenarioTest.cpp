// The level flows and the ads end to end, through scenarios on the game's own content: what a
// player does is a scenario line, what the game did is read back from state dumps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"
#include "eng/Statics.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* kNetworks[] = {"vendor", "audience", "chartboost", "applovin", "adcolony"};

// Every network's loads fill, except the ones named: the ad service draws no chance then.
std::string fills(const std::set<std::string>& off = {}) {
    std::string lines;
    for (const char* n : kNetworks)
        lines += std::string("0 ads ") + n + " fill_rate " + (off.count(n) ? "0" : "1") + "\n";
    return lines;
}

// The whole ad service's full-screen shows so far, as "network/placement/outcome", network
// by network (the run's banner, shown from the first scene on, is left out).
std::vector<std::string> shows(const json& dump) {
    std::vector<std::string> out;
    for (const char* n : kNetworks)
        for (auto& s : dump["ads"][n]["shows"])
            if (s["kind"] != "banner")
                out.push_back(std::string(n) + "/" + s["placement"].get<std::string>() + "/" +
                              s["outcome"].get<std::string>());
    return out;
}

std::vector<std::string> networksOf(const std::vector<std::string>& list) {
    std::vector<std::string> out;
    for (auto& s : list)
        out.push_back(s.substr(0, s.find('/')));
    return out;
}

class FlowScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tarnvale-flow-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Runs `scenario` on the store s.db. "@name" in it stands for the file `name` of this
    // test's folder, so dumps can be written as "N dump @x.json".
    int play(std::string scenario, std::vector<std::string> flags = {}) {
        for (size_t at = scenario.find('@'); at != std::string::npos; at = scenario.find('@', at))
            scenario.replace(at, 1, dir.string() + "/");
        std::ofstream(path("s.txt")) << scenario;
        std::vector<std::string> args = {"--headless", "--store", path("s.db"), "--scenario",
                                         path("s.txt")};
        args.insert(args.end(), flags.begin(), flags.end());
        eng::statics().resetAll();
        return app::runProgram(args);
    }
    // Plays the first level of "snow green" from the first scene.
    int playLevel1(const std::string& scenario) {
        return play(scenario, {"--static", "LevelsController.levelNo=1"});
    }
    json dump(const std::string& name) const {
        std::string text = read(name);
        EXPECT_FALSE(text.empty()) << name << " was not written";
        return text.empty() ? json::object() : json::parse(text);
    }

    fs::path dir;
};

// From the main menu through campaign 1's level selector into "snow green" (on a fresh store
// its play button starts level 1); later frame numbers count from there. Level 1 has a kill
// target of 5: four creatures come 3 s after the start, one more 3 s after the fourth death. A
// dead creature stays 2 s, so each kill waits for the one before to be gone.
const char* kToLevel1 =
    "2 click \"StartGame\"\n"
    "3 click \"weaponSceneLoadDry 1\"\n"
    "wait scene \"LevelSelector 1\"\n"
    "2 click \"startBtn\"\n"
    "wait scene \"snow green\"\n";
const char* kFiveKills =
    "190 damage \"LowPoly(Clone)\" 40\n"
    "320 damage \"LowPoly(Clone)\" 40\n"
    "450 damage \"LowPoly(Clone)\" 40\n"
    "580 damage \"LowPoly(Clone)\" 40\n"
    "780 damage \"LowPoly(Clone)\" 40\n";

// Pause, resume, clear the level, go on: the ads' road through one level.
std::string adsRoad(const std::set<std::string>& off) {
    return fills(off) + kToLevel1 +
           "60 click \"Pause_button\"\n"
           "62 dump @paused.json\n"
           "63 click \"Resume_Pause\"\n"
           "64 dump @resumed.json\n" +
           kFiveKills +
           "781 dump @success.json\n"
           "1015 dump @pending.json\n"
           "1030 dump @cleared.json\n"
           "1031 click \"Next_LevelMode\"\n"
           "1033 dump @next.json\n";
}

// A level scene opened with no level chosen (levelNo still 0): the director leaves the scene's
// own choice, level 1, which plays as usual.
TEST_F(FlowScenarioTest, PlayWithNoLevelChosenStartsLevelOne) {
    ASSERT_EQ(play("200 dump @in.json\n", {"--start-scene", "snow green"}), 0);
    json in = dump("in.json");
    EXPECT_EQ(in["statics"]["LevelsController.levelNo"], 0);
    EXPECT_EQ(in["statics"]["InGamelevleGreen.totalEnemies"], 5);
    EXPECT_EQ(in["objects"]["LowPoly(Clone)"].size(), 4u) << "the first batch has come";
    EXPECT_EQ(in["objects"]["Dialog_Cleared"]["active"], false);
}

TEST_F(FlowScenarioTest, Level1PausedClearedAndOnToTheNextLevel) {
    ASSERT_EQ(playLevel1(adsRoad({})), 0);

    json paused = dump("paused.json");
    EXPECT_EQ(paused["scene"], "snow green");
    EXPECT_EQ(paused["time_scale"], 0);
    EXPECT_EQ(paused["objects"]["PausePanel"]["active"], true);
    EXPECT_EQ(paused["statics"]["InGamelevleGreen.isGameStopped"], true);
    json resumed = dump("resumed.json");
    EXPECT_EQ(resumed["time_scale"], 1);
    EXPECT_EQ(resumed["objects"]["PausePanel"]["active"], false);
    EXPECT_EQ(shows(resumed), shows(paused)) << "resuming shows no ad";

    json success = dump("success.json");
    EXPECT_EQ(success["statics"]["CreatureAI.death_counter"], 5);
    EXPECT_EQ(success["statics"]["InGamelevleGreen.totalEnemies"], 5);
    EXPECT_EQ(success["store"]["coins"]["value"], 5 * (40 + 30)) << "shown hits and deaths pay";
    EXPECT_EQ(success["time_scale"], 1) << "play goes on until the dialog";
    EXPECT_EQ(dump("pending.json")["objects"]["Dialog_Cleared"]["active"], false);
    json cleared = dump("cleared.json");
    EXPECT_EQ(cleared["objects"]["Dialog_Cleared"]["active"], true);
    EXPECT_EQ(cleared["objects"]["ClearedStars"]["active"], true);
    EXPECT_EQ(cleared["time_scale"], 1);
    EXPECT_FALSE(cleared["store"].contains("totalenemies")) << "nothing is stored at success";

    json next = dump("next.json");
    EXPECT_EQ(next["objects"]["Dialog_Cleared"]["active"], false);
    EXPECT_EQ(next["objects"]["Level_no"]["text"], "LEVEL 2");
    EXPECT_EQ(next["store"]["currlevel1"]["value"], 2);
    EXPECT_EQ(next["store"]["totalenemies"]["value"], 6);
    EXPECT_EQ(next["store"]["currentIndexEnimies"]["value"], 1);
    EXPECT_EQ(next["statics"]["InGamelevleGreen.totalEnemies"], 6);
    EXPECT_EQ(next["statics"]["CreatureAI.death_counter"], 0);
    EXPECT_EQ(next["statics"]["Level1.SpawnCount"], 4);
    EXPECT_EQ(next["statics"]["InGamelevleGreen.isGameStopped"], false);
}

// The cleared dialog hides the pause button; the next level brings it back, so level 2 can
// be paused and resumed (the way back from the Escape key's stop too).
TEST_F(FlowScenarioTest, TheNextLevelCanBePausedAndResumed) {
    ASSERT_EQ(playLevel1(fills({"vendor", "audience", "chartboost", "applovin", "adcolony"}) +
                         kToLevel1 + kFiveKills +
                         "1031 click \"Next_LevelMode\"\n"
                         "1033 dump @next.json\n"
                         "1040 click \"Pause_button\"\n"
                         "1041 dump @paused.json\n"
                         "1042 click \"Resume_Pause\"\n"
                         "1043 dump @resumed.json\n"),
              0);
    json next = dump("next.json");
    EXPECT_EQ(next["objects"]["Pause_button"]["active"], true);
    EXPECT_EQ(next["objects"]["Crosshair"]["active"], true);
    EXPECT_EQ(next["objects"]["ClearedStars"]["active"], false);
    json paused = dump("paused.json");
    EXPECT_EQ(paused["objects"]["PausePanel"]["active"], true);
    EXPECT_EQ(paused["time_scale"], 0);
    EXPECT_EQ(dump("resumed.json")["time_scale"], 1);
}

// The bot plays on from a wave level, and in "Dry" (its own flow, whose level number the
// director's static does not touch): it clears every level (a lost one it plays again), never
// waiting for creatures that do not come (kills in the cleared delay, used-up waves, higher
// targets).
TEST_F(FlowScenarioTest, TheBotClearsLevelAfterLevelAndNeverRunsOutOfCreatures) {
    struct Case {
        const char* scene;
        const char* level;
    };
    for (Case c : {Case{"snow green", "2"}, Case{"snow green 2", "5"}, Case{"snow green", "10"},
                   Case{"Dry", "1"}}) {
        SCOPED_TRACE(std::string(c.scene) + " level " + c.level);
        fs::remove(path("s.db"));
        eng::statics().resetAll();
        testing::internal::CaptureStdout();
        int code = app::runProgram({"--headless", "--store", path("s.db"), "--start-scene", c.scene,
                                    "--static", std::string("LevelsController.levelNo=") + c.level,
                                    "--autoplay=5", "--seed", "5"});
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(code, 0);
        json summary = json::parse(out.substr(out.rfind('{')));
        EXPECT_EQ(summary["levels_cleared"], 5) << summary;
        EXPECT_LT(summary["frames"].get<long>(), 216000) << "stopped by the frame cap";
    }
}

// A player killed by a scenario's damage line: after the first seconds of a level the failed
// dialog shows and the bot presses its restart, then plays the same level (wave level 10, its
// kill target 26) again and clears it and the next; killed at once in every attempt, it gives
// up after five.
TEST_F(FlowScenarioTest, AfterAFailureTheBotRestartsTheLevelAndClearsItOrGivesUpAfterFive) {
    std::string everyMoment;
    for (int f = 40; f <= 3000; f += 40)
        everyMoment += std::to_string(f) + " damage \"Player\" 100\n";
    struct Case {
        const char* what;
        std::string scenario;
        int cleared, failures;
        bool gaveUp;
        int target;  // the kill target at the end
    };
    for (const Case& c : {Case{"one death", "400 damage \"Player\" 100\n", 2, 1, false, 27},
                          Case{"a death in every attempt", everyMoment, 0, 5, true, 26}}) {
        SCOPED_TRACE(c.what);
        fs::remove(path("s.db"));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ASSERT_EQ(play(c.scenario,
                       {"--start-scene", "snow green", "--static", "LevelsController.levelNo=10",
                        "--autoplay=2", "--dump-state", path("end.json")}),
                  0);
        std::string err = testing::internal::GetCapturedStderr();
        std::string out = testing::internal::GetCapturedStdout();
        json summary = json::parse(out.substr(out.rfind('{')));
        EXPECT_EQ(summary["levels_cleared"], c.cleared) << summary;
        EXPECT_EQ(summary["failures"], c.failures) << summary;
        EXPECT_EQ(summary["gave_up"], c.gaveUp) << summary;
        EXPECT_EQ(
            err.find("autoplay: gave up on level 1 after 5 failures in a row") != std::string::npos,
            c.gaveUp);
        json end = dump("end.json");
        EXPECT_EQ(end["scene"], "snow green");
        EXPECT_EQ(end["statics"]["InGamelevleGreen.totalEnemies"], c.target)
            << "a restart plays the same level";
    }
}

TEST_F(FlowScenarioTest, EachInterstitialGoesToTheFirstNetworkThatHasOne) {
    // Switching networks off from the top of the order moves the pause's and the next level's
    // interstitials down it. AppLovin preloads once per scene, so its second turn falls through
    // to AdColony.
    struct Case {
        std::set<std::string> off;
        std::vector<std::string> atPause, atNext;
    };
    const Case cases[] = {
        {{}, {"vendor"}, {"vendor", "vendor"}},
        {{"vendor"}, {"audience"}, {"audience", "audience"}},
        {{"vendor", "audience"}, {"chartboost"}, {"chartboost", "chartboost"}},
        {{"vendor", "audience", "chartboost"}, {"applovin"}, {"applovin", "adcolony"}},
        {{"vendor", "audience", "chartboost", "applovin"}, {"adcolony"}, {"adcolony", "adcolony"}},
        {{"vendor", "audience", "chartboost", "applovin", "adcolony"}, {}, {}},
    };
    for (const Case& c : cases) {
        std::string off;
        for (auto& n : c.off)
            off += n + " ";
        SCOPED_TRACE("off: " + off);
        fs::remove(path("s.db"));
        ASSERT_EQ(playLevel1(adsRoad(c.off)), 0);
        std::vector<std::string> atPause = shows(dump("paused.json"));
        EXPECT_EQ(networksOf(atPause), c.atPause);
        EXPECT_EQ(networksOf(shows(dump("cleared.json"))), c.atPause)
            << "no ad at success or dialog";
        std::vector<std::string> atNext = shows(dump("next.json"));
        EXPECT_EQ(networksOf(atNext), c.atNext);
        if (!atPause.empty()) {
            EXPECT_EQ(atPause[0].substr(atPause[0].rfind('/')), "/finished");
        }
        if (c.off.empty()) {
            EXPECT_EQ(atPause[0], "vendor/video/finished");
        }
        // With no ad anywhere the flow goes on all the same.
        EXPECT_EQ(dump("next.json")["store"]["totalenemies"]["value"], 6);
    }
}

// Kills one creature (the coins key exists from then on), pauses, and watches two videos.
std::string rewardedRoad(const std::string& settings) {
    return settings + kToLevel1 +
           "190 damage \"LowPoly(Clone)\" 40\n"
           "200 click \"Pause_button\"\n"
           "202 dump @before.json\n"
           "205 click \"WatchVideo\"\n"
           "260 dump @first.json\n"
           "300 click \"WatchVideo\"\n"
           "360 dump @second.json\n";
}

TEST_F(FlowScenarioTest, EachCompletedRewardedVideoCreditsOneHundredCoinsOnce) {
    // The chain falls back from the vendor to AppLovin, AdColony and Chartboost; whichever
    // plays the video, its success pays the same reward, once per video.
    struct Case {
        std::set<std::string> off;
        const char* network;
        const char* label;
        const char* status;
    };
    const Case cases[] = {
        {{}, "vendor", "StatusVantor", "User Rewarded"},
        {{"vendor"}, "applovin", "StatusApLovin", "User Rewarded"},
        {{"vendor", "applovin"}, "adcolony", "StatusAddColony", "User Rewarded"},
        // The completed event pays; the dismissal that follows it writes the label last.
        {{"vendor", "applovin", "adcolony"}, "chartboost", "StatusChartboost", "Dismiss Vedio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network);
        fs::remove(path("s.db"));
        ASSERT_EQ(playLevel1(rewardedRoad(fills(c.off))), 0);
        json before = dump("before.json");
        ASSERT_EQ(before["store"]["coins"]["value"], 70);
        json first = dump("first.json");
        EXPECT_EQ(first["store"]["coins"]["value"], 170);
        EXPECT_EQ(first["objects"][c.label]["text"], c.status);
        json second = dump("second.json");
        EXPECT_EQ(second["store"]["coins"]["value"], 270);
        std::vector<std::string> served;
        for (auto& s : second["ads"][c.network]["shows"])
            if (s["kind"] == "rewarded") served.push_back(s["outcome"]);
        EXPECT_EQ(served, (std::vector<std::string>{"finished", "finished"}));
    }
}

TEST_F(FlowScenarioTest, WithOnlyAdColonyFillingEachPauseShowsAnInterstitialThatPaysNothing) {
    // The level's manager and its rewarded button both configure AdColony; the manager's own
    // zone keeps working, its ad is reloaded after each show, and an interstitial is no video.
    std::string road = fills({"vendor", "audience", "chartboost", "applovin"}) + kToLevel1 +
                       "190 damage \"LowPoly(Clone)\" 40\n";
    for (int at : {200, 240, 280})
        road += std::to_string(at) + " click \"Pause_button\"\n" + std::to_string(at + 3) +
                " click \"Resume_Pause\"\n";
    ASSERT_EQ(playLevel1(road + "300 dump @after.json\n"), 0);
    json after = dump("after.json");
    EXPECT_EQ(shows(after),
              std::vector<std::string>(3, "adcolony/test-adcolony-zone-interstitial/finished"));
    EXPECT_EQ(after["store"]["coins"]["value"], 70);
}

TEST_F(FlowScenarioTest, RewardedVideosThatDoNotCompletePayNothing) {
    struct Case {
        std::string settings;
        const char* why;
    };
    const Case cases[] = {
        {fills() + "0 ads vendor show_outcome skipped\n", "skipped"},
        {fills() + "0 ads vendor show_outcome failed\n", "failed"},
        {fills({"vendor", "applovin", "adcolony", "chartboost"}), "no video anywhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove(path("s.db"));
        ASSERT_EQ(playLevel1(rewardedRoad(c.settings)), 0);
        EXPECT_EQ(dump("second.json")["store"]["coins"]["value"], 70);
    }
    EXPECT_EQ(dump("second.json")["objects"]["StatusChartboost"]["text"], "Failed To Load");
    fs::remove(path("s.db"));
    ASSERT_EQ(playLevel1(rewardedRoad(fills() + "0 ads vendor show_outcome skipped\n")), 0);
    EXPECT_EQ(dump("first.json")["objects"]["StatusVantor"]["text"], "User Skiped");
}

// Two kills, then the player dies after the 5 s in which the mirrored health stays 100; the
// failed dialog stays up until frame 900, and its restart button is pressed at 901.
std::string dyingRoad() {
    return fills() + kToLevel1 +
           "190 damage \"LowPoly(Clone)\" 40\n"
           "320 damage \"LowPoly(Clone)\" 40\n"
           "400 damage \"Player\" 200\n"
           "400 dump @hit.json\n"
           "405 dump @over.json\n"
           "900 dump @later.json\n"
           "901 click \"Restrat_levelMode\"\n"
           "wait scene \"snow green\"\n"
           "1100 dump @restarted.json\n";
}

TEST_F(FlowScenarioTest, DyingShowsTheFailedDialogAndOneInterstitialHoweverLongItLasts) {
    ASSERT_EQ(playLevel1(dyingRoad()), 0);
    json hit = dump("hit.json");
    EXPECT_EQ(hit["objects"]["Player"]["hit_points"], 0);
    EXPECT_EQ(hit["objects"]["Dialog_Over"]["active"], false) << "the mirror lags by a frame";
    for (const char* name : {"over.json", "later.json"}) {
        SCOPED_TRACE(name);
        json over = dump(name);
        EXPECT_EQ(over["scene"], "snow green") << "the player's own fade is frozen";
        EXPECT_EQ(over["objects"]["Dialog_Over"]["active"], true);
        EXPECT_EQ(over["time_scale"], 0);
        EXPECT_EQ(over["statics"]["FirstPersonPlayer.curr_health"], 0);
        EXPECT_EQ(over["statics"]["InGamelevleGreen.isGameStopped"], true);
        EXPECT_EQ(over["statics"]["CreatureAI.death_counter"], 2);
        EXPECT_EQ(shows(over), (std::vector<std::string>{"vendor/video/finished"}));
    }
}

TEST_F(FlowScenarioTest, RestartAfterDyingLoadsTheLevelAnewWithTheCountersAtZero) {
    ASSERT_EQ(playLevel1(dyingRoad()), 0);
    json restarted = dump("restarted.json");
    EXPECT_EQ(restarted["scene"], "snow green");
    EXPECT_EQ(restarted["objects"]["Player"]["hit_points"], 100) << "the scene was loaded anew";
    EXPECT_EQ(restarted["objects"]["Dialog_Over"]["active"], false);
    EXPECT_EQ(restarted["objects"]["LoadingObject"]["active"], false);
    EXPECT_EQ(restarted["time_scale"], 1);
    for (const char* counter : {"CreatureAI.death_counter", "CreatureAI.death_counter2"})
        EXPECT_EQ(restarted["statics"][counter], 0) << counter;
    EXPECT_EQ(restarted["statics"]["FirstPersonPlayer.curr_health"], 100);
    EXPECT_EQ(restarted["statics"]["InGamelevleGreen.isGameStopped"], false);
}

TEST_F(FlowScenarioTest, RestartAfterDyingShowsNoSecondInterstitial) {
    ASSERT_EQ(playLevel1(dyingRoad()), 0);
    EXPECT_EQ(shows(dump("restarted.json")), (std::vector<std::string>{"vendor/video/finished"}));
}

// "Dry" with its own kill target. The rifle kills each of the four ground creatures with two
// hits; the last of them dies at frame 109.
const char* kDryKills =
    "0 aim -24.2 0\n"
    "1 fire down\n"
    "30 aim -7.125 0\n"
    "60 aim 7.125 0\n"
    "90 aim 24.2 0\n"
    "120 fire up\n";

TEST_F(FlowScenarioTest, DryCountsToItsOwnTargetAndStoresTheNextOne) {
    ASSERT_EQ(play(fills() + "0 dump @start.json\n" + kDryKills +
                       "121 dump @killed.json\n"
                       "345 dump @pending.json\n"
                       "352 dump @cleared.json\n"
                       "360 click \"Next_LevelMode\"\n"
                       "361 dump @next.json\n"
                       "380 key Escape down\n"
                       "382 dump @escape.json\n"
                       "383 key Escape up\n"
                       "390 click \"Resume_Pause\"\n"
                       "400 click \"Pause_button\"\n"
                       "402 dump @paused.json\n",
                   {"--start-scene", "Dry"}),
              0);
    json start = dump("start.json");
    EXPECT_EQ(start["store"]["levellevels"]["value"], 1);
    EXPECT_EQ(start["objects"]["GameFlow"]["counter_enemy"], 4);
    EXPECT_EQ(start["objects"]["death_text"]["text"], "0/4");
    EXPECT_EQ(start["objects"]["Level_no"]["text"], "LEVEL 1");

    json killed = dump("killed.json");
    EXPECT_EQ(killed["objects"]["death_text"]["text"], "4/4");
    EXPECT_EQ(killed["statics"]["InGamelevle.isGameStopped"], true);
    EXPECT_EQ(dump("pending.json")["objects"]["Dialog_Cleared"]["active"], false);
    json cleared = dump("cleared.json");
    EXPECT_EQ(cleared["objects"]["Dialog_Cleared"]["active"], true);
    EXPECT_EQ(cleared["time_scale"], 0) << "here the cleared dialog stops time";
    EXPECT_FALSE(cleared["store"].contains("spawnenemy"));

    json next = dump("next.json");
    EXPECT_EQ(next["store"]["spawnenemy"]["value"], 5);
    EXPECT_EQ(next["store"]["levellevels"]["value"], 2);
    EXPECT_EQ(next["objects"]["death_text"]["text"], "0/5");
    EXPECT_EQ(next["objects"]["Level_no"]["text"], "LEVEL 2");
    EXPECT_EQ(next["objects"]["Dialog_Cleared"]["active"], false);
    EXPECT_EQ(next["time_scale"], 1);

    json escape = dump("escape.json");
    EXPECT_EQ(escape["objects"]["Pause_dialog"]["active"], true) << "escape opens the panel here";
    EXPECT_EQ(escape["time_scale"], 0);
    json paused = dump("paused.json");
    EXPECT_EQ(paused["objects"]["Pause_dialog"]["active"], true);
    EXPECT_EQ(paused["time_scale"], 0);
    EXPECT_TRUE(shows(paused).empty()) << "this flow shows no ads, however loaded they are";
    EXPECT_TRUE(paused["ads"]["audience"]["interstitials"][0]["state"] == "loaded");

    // The next level was saved: a new run on the same store starts there.
    ASSERT_EQ(play("1 dump @again.json\n", {"--start-scene", "Dry"}), 0);
    json again = dump("again.json");
    EXPECT_EQ(again["objects"]["GameFlow"]["counter_enemy"], 5);
    EXPECT_EQ(again["objects"]["Level_no"]["text"], "LEVEL 2");
}

TEST_F(FlowScenarioTest, SpacedKillsInDryEachHideTheirOwnHealthBar) {
    ASSERT_EQ(play("60 damage \"LowPoly\" 40\n"
                   "190 damage \"LowPoly\" 40\n"
                   "200 dump @two.json\n"
                   "320 damage \"LowPoly\" 40\n"
                   "330 dump @three.json\n",
                   {"--start-scene", "Dry"}),
              0);
    int hidden = 0;
    json two = dump("two.json");
    for (auto& bar : two["objects"]["HealthBar"])
        hidden += bar["active"] == false;
    EXPECT_EQ(hidden, 1) << "the first dead creature is gone with its bar; the second's is hidden";
    EXPECT_EQ(dump("three.json")["statics"]["CreatureAI.death_counter"], 3);
}

TEST_F(FlowScenarioTest, TwoDamageLinesInOneFrameKillTwoCreatures) {
    ASSERT_EQ(play("60 damage \"LowPoly\" 40\n"
                   "60 damage \"LowPoly\" 40\n"
                   "61 dump @two.json\n",
                   {"--start-scene", "Dry"}),
              0);
    EXPECT_EQ(dump("two.json")["statics"]["CreatureAI.death_counter"], 2);
}

TEST_F(FlowScenarioTest, AimMoveAndFireActOnThePlayer) {
    ASSERT_EQ(play("0 aim 7.125 0\n"
                   "1 fire down\n"
                   "1 dump @aimed.json\n"
                   "120 fire up\n"
                   "121 dump @fired.json\n"
                   "130 aim 90 0\n"
                   "131 dump @turned.json\n"
                   "132 move 1 0\n"
                   "192 move 0 0\n"
                   "193 dump @moved.json\n",
                   {"--start-scene", "Dry"}),
              0);
    json aimed = dump("aimed.json");
    EXPECT_FLOAT_EQ(aimed["objects"]["Player"]["yaw"].get<float>(), 7.125f);
    // The third ground creature stands straight ahead on that bearing.
    EXPECT_EQ(aimed["objects"]["LowPoly"][2]["hit_points"], 20) << "the first shot hit";
    EXPECT_EQ(aimed["objects"]["LowPoly"][1]["hit_points"], 40);
    json fired = dump("fired.json");
    EXPECT_LE(fired["objects"]["LowPoly"][2]["hit_points"].get<int>(), 0);
    EXPECT_EQ(fired["statics"]["CreatureAI.death_counter"], 1);
    EXPECT_EQ(fired["objects"]["Player"]["position"], (json{0, 0, 0}));

    EXPECT_EQ(dump("turned.json")["objects"]["Player"]["yaw"], 90);
    auto at = dump("moved.json")["objects"]["Player"]["position"];
    EXPECT_NEAR(at[0].get<double>(), 5, 1e-4) << "a second at walking speed 5 along +x";
    EXPECT_NEAR(at[2].get<double>(), 0, 1e-4);
    EXPECT_EQ(at[1], 0);
}

// Scenario keys arrive as the window's do: a press goes down in its own frame, so the number
// keys, which look for a key that went down this frame, switch weapons.
TEST_F(FlowScenarioTest, NumberKeyPressesFromAScenarioSwitchWeapons) {
    ASSERT_EQ(play("25 key 2 press\n"
                   "25 dump @two.json\n"
                   "40 key 1 down\n"
                   "60 key 1 up\n"
                   "60 dump @one.json\n",
                   {"--start-scene", "Dry"}),
              0);
    json two = dump("two.json");
    EXPECT_EQ(two["objects"]["M1911"]["active"], true);
    EXPECT_EQ(two["objects"]["AK47"]["active"], false);
    json one = dump("one.json");
    EXPECT_EQ(one["objects"]["AK47"]["active"], true);
    EXPECT_EQ(one["objects"]["M1911"]["active"], false);
}

// A scenario's click runs on its frame's clock, as a window click does: the level's loading
// routine waits one whole frame before it starts the load, and its bar moves a frame later.
TEST_F(FlowScenarioTest, ALevelMenuPressFromAScenarioWaitsOneFrameBeforeLoading) {
    ASSERT_EQ(playLevel1(std::string(kToLevel1) + "60 click \"Pause_button\"\n"
                                                  "62 click \"Menu\"\n"
                                                  "62 dump @pressed.json\n"
                                                  "63 dump @waited.json\n"
                                                  "64 dump @loading.json\n"),
              0);
    json pressed = dump("pressed.json");
    EXPECT_EQ(pressed["objects"]["LoadingObject"]["active"], true);
    EXPECT_EQ(pressed["objects"]["progressTextl"]["text"], "0%");
    EXPECT_EQ(dump("waited.json")["objects"]["progressTextl"]["text"], "0%")
        << "the load starts after the one-frame wait";
    EXPECT_EQ(dump("loading.json")["objects"]["progressTextl"]["text"], "11%");
}

TEST_F(FlowScenarioTest, BadVerbArgumentsStopWithThreeNamingTheLine) {
    const char* lines[] = {
        "aim 90",
        "aim ninety 0",
        "aim 90 nan",
        "fire sideways",
        "fire",
        "move 2 0",
        "move 0",
        "damage \"Player\" -5",
        "damage \"Player\" 2.5",
        "damage \"Nobody\" 5",
        "damage \"Ground\" 5",
        "ads vendor fill_rate lots",
        "ads nowhere fill_rate 1",
        "ads vendor event danced",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        testing::internal::CaptureStderr();
        int code =
            play(std::string("# a comment first\n5 ") + line + "\n", {"--start-scene", "Dry"});
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 3);
        EXPECT_NE(err.find(path("s.txt") + ":2: "), std::string::npos)
            << err.substr(err.size() > 400 ? err.size() - 400 : 0);
    }
}

TEST_F(FlowScenarioTest, TheSameScenarioAndSeedGiveTheSameDumpText) {
    // Default fill rates, so ad outcomes come from the seeded draws; gameplay, kills, shots
    // and both kinds of ad on the way.
    const std::string scenario = std::string(kToLevel1) +
                                 "60 click \"Pause_button\"\n"
                                 "63 click \"Resume_Pause\"\n"
                                 "150 aim 20 0\n"
                                 "150 move 0.5 0.5\n"
                                 "190 fire down\n"
                                 "190 damage \"LowPoly(Clone)\" 40\n"
                                 "260 fire up\n"
                                 "300 click \"Pause_button\"\n"
                                 "305 click \"WatchVideo\"\n"
                                 "400 dump @run.json\n";
    std::string texts[2];
    for (std::string& text : texts) {
        fs::remove(path("s.db"));
        ASSERT_EQ(play(scenario, {"--seed", "7", "--static", "LevelsController.levelNo=1"}), 0);
        text = read("run.json");
    }
    EXPECT_GT(texts[0].size(), 1000u);
    EXPECT_EQ(texts[0], texts[1]);
}

// The combat road of "Dry": the five weapons switched by their number keys (the HUD's icon and
// counter follow), the rocket launcher fired at a crate among soldiers, and the companion left
// behind and caught up with.
TEST_F(FlowScenarioTest, DryFiveWeaponsARocketAmongSoldiersAndTheFollower) {
    ASSERT_EQ(play("5 dump @1.json\n"
                   "10 key 2 press\n12 dump @2.json\n"
                   "15 key 3 press\n17 dump @3.json\n"
                   "20 key 4 press\n22 dump @4.json\n"
                   "25 key 5 press\n27 dump @5.json\n"
                   "30 aim 90 -1.18\n31 fire down\n32 fire up\n"
                   "120 dump @blast.json\n"
                   "130 move 0 -1\n200 dump @away.json\n"
                   "200 move 0 1\n270 move 0 0\n380 dump @back.json\n",
                   {"--start-scene", "Dry"}),
              0);
    const std::vector<std::string> icons = {"AK47Image", "m191", "KnifeImage", "GrenadeImage"};
    struct Hud {
        const char* file;
        const char* weapon;
        const char* icon;  // "": none shown
        bool panel;
        const char* counter;
        const char* grenadeCounter;
    };
    const Hud huds[] = {{"1.json", "AK47", "AK47Image", true, "600/30", "0/0"},
                        {"2.json", "M1911", "m191", true, "120/12", "0/0"},
                        {"3.json", "Knife", "KnifeImage", false, "0/0", "0/0"},
                        {"4.json", "Frag Grenade", "", true, "0/0", "3/1"},
                        {"5.json", "RocketLauncher", "", true, "5/1", "3/1"}};
    for (const Hud& h : huds) {
        json d = dump(h.file);
        auto& o = d["objects"];
        EXPECT_EQ(d["statics"]["activatorGunner.Weapon_Name"], h.weapon) << h.file;
        EXPECT_EQ(o[h.weapon]["active"], true) << h.file;
        for (const auto& icon : icons)
            EXPECT_EQ(o[icon]["active"], icon == h.icon) << h.file << " " << icon;
        EXPECT_EQ(o["bullet_counterGame"]["active"], h.panel) << h.file;
        EXPECT_EQ(o["bullet_counter"]["text"], h.counter) << h.file;
        EXPECT_EQ(o["grenade_bullet_counter"]["text"], h.grenadeCounter) << h.file;
    }

    json before = dump("1.json");
    json blast = dump("blast.json");
    auto& o = blast["objects"];
    EXPECT_FALSE(o.contains("SquadCrate")) << "the crate broke";
    // Scene order: two in the open by the crate, one behind the wall, one far off.
    ASSERT_EQ(o["Soldier"].size(), 4u);
    const bool dead[] = {true, true, false, false};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(o["Soldier"][i]["dead"], dead[i]) << "soldier " << i;
    auto coins = [](json& d) {
        return d["store"].contains("coins") ? d["store"]["coins"]["value"].get<int>() : 0;
    };
    EXPECT_EQ(coins(blast), coins(before) + 2 * 50) << "50 for each soldier";
    ASSERT_EQ(blast["popups"].size(), 2u);
    EXPECT_EQ(blast["popups"][0]["message"], "30 coins");
    for (auto& r : o["Rocket(Clone)"]) {
        EXPECT_EQ(r["active"], false) << "every rocket back in the pool";
        EXPECT_EQ(r["active_in_scene"], false);
    }
    EXPECT_EQ(o["RocketLauncher"]["cartridges"], 0) << "fired; the 1.5 s reload still runs";

    auto apart = [](json& d) {
        auto f = d["objects"]["Follower"]["position"], p = d["objects"]["Player"]["position"];
        double s = 0;
        for (int i = 0; i < 3; ++i)
            s += std::pow(f[i].get<double>() - p[i].get<double>(), 2);
        return std::sqrt(s);
    };
    json away = dump("away.json");
    EXPECT_GT(apart(away), 4);
    EXPECT_EQ(away["objects"]["Follower"]["animation"], "walk");
    EXPECT_EQ(away["objects"]["Follower"]["agent_enabled"], true);
    json back = dump("back.json");
    EXPECT_LE(apart(back), 4);
    EXPECT_EQ(back["objects"]["Follower"]["animation"], "idle");
    EXPECT_EQ(back["objects"]["Follower"]["agent_enabled"], false);
    EXPECT_GT(back["objects"]["Player"]["hit_points"].get<int>(), 0);
}

// The spawn verb puts a template at world coordinates or beside an object, unrotated; the
// damage verb reaches a rocket's charge. A missing template or object stops the run with 3.
TEST_F(FlowScenarioTest, SpawnPlacesTemplatesAndDamageSetsOffARocket) {
    ASSERT_EQ(play("2 aim 90 0\n"
                   "5 spawn \"Rocket\" 3 1 -1\n"
                   "5 spawn \"Crate\" 1 0.5 2 near \"Player\"\n"
                   "6 damage \"Rocket(Clone)\" 150\n"
                   "6 dump @spawned.json\n"
                   "30 dump @blast.json\n",
                   {"--start-scene", "snow green", "--static", "LevelsController.levelNo=1"}),
              0);
    json d = dump("spawned.json");
    const json* rocket = nullptr;
    for (auto& r : d["objects"]["Rocket(Clone)"])
        if (r["active"] == true) rocket = &r;
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ((*rocket)["position"], json::parse("[3.0, 1.0, -1.0]"));
    EXPECT_EQ((*rocket)["yaw"], 0) << "unrotated";
    EXPECT_EQ((*rocket)["detonated"], true);
    EXPECT_EQ((*rocket)["hit_points"], -50);
    // Facing +x, one right and two forward of the player is (2, 0.5, -1).
    auto crate = d["objects"]["Crate(Clone)"]["position"];
    EXPECT_NEAR(crate[0].get<double>(), 2, 1e-4);
    EXPECT_NEAR(crate[1].get<double>(), 0.5, 1e-4);
    EXPECT_NEAR(crate[2].get<double>(), -1, 1e-4);
    EXPECT_EQ(d["objects"]["Crate(Clone)"]["yaw"], 0);
    // The blast a metre off broke the crate.
    EXPECT_FALSE(dump("blast.json")["objects"].contains("Crate(Clone)"));

    EXPECT_EQ(play("5 spawn \"NoSuchThing\" 0 0 0\n", {"--start-scene", "snow green"}), 3);
    EXPECT_EQ(play("5 spawn \"Rocket\" 0 0 0 near \"Nobody\"\n", {"--start-scene", "snow green"}),
              3);
}

}  // namespace
