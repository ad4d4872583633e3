/*
 * Plays small scenes through the whole game and checks how creatures are spawned and counted, how
 * a level is won, lost and continued, and how the clock, the mirrored health and the hostage zone
 * behave. Tests stand in for play by writing the shared statics, such as kill counters and health,
 * then run frames of 0.1 s unless they choose another step, and read back objects, statics and the
 * store. A level number that matters is set before the scene starts, because the level scripts
 * depend on it from their creation on. Statics outlive an engine, so tests with several cases tear
 * down and reset between them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GameSetup.h"
#include "LevelSceneFixture.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Statics.h"
#include "eng/Widgets.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "foundation/StoreMath.h"
#include "levels/DisplayTimer.h"
#include "levels/InGamelevleGreen.h"
#include "levels/KitAdditions.h"
#include "levels/Level1.h"
#include "levels/LevelsController.h"
#include "levels/TriggerHostage.h"
#include "levels/WaveLevel.h"

namespace {

// A harmless creature template of the given name.
std::string mob(const std::string& name) {
    // Ten hit points die from one call of kill, which deals 1000. With no sight range and no
    // damage the creature cannot change the player's health behind a test's back.
    return R"({"object": {"name": ")" + name + R"(", "components": [
    {"type": "CapsuleCollider"}, {"type": "CreatureAI", "hitPoints": 10, "sightRange": 0, "attackDamage": 0}]}})";
}

// Adds the creature templates that the scenes below name, and helpers that work on the spawned
// copies, whose names end in "(Clone)".
class LevelsTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        for (const char* name : {"LowPoly", "redmob", "Mob"})
            content_.objectTemplate(name, mob(name));
    }
    // Leaves out objects already marked for removal. A creature just killed stays in the scene for
    // about 2 s and may still be counted, so tests wait more than 20 frames before they count
    // survivors.
    int count(const std::string& name) const {
        int n = 0;
        for (auto& o : engine_->scene().objects())
            if (o->name() == name && !o->destroyPending()) ++n;
        return n;
    }
    // Kills the first living creature of that name.
    void kill(const std::string& name) {
        // Skips the dead, so several calls without a frame between them hit different creatures.
        // The failure at the end is reached when none is alive, and it leaves this helper, not the
        // calling test.
        for (auto& o : engine_->scene().objects()) {
            auto* c = o->name() == name ? o->get<eng::kits::CreatureAI>() : nullptr;
            if (c && !c->dead()) return c->takeDamage(1000);
        }
        FAIL() << "no living " << name;
    }
};

// Both level scripts start disabled, and LevelsController switches on the one that matches
// levelNo. The roster has one entry, so index 0 is its only valid index.
const char* kLevel1Scene = R"({"objects": [
  {"name": "P0", "position": [0, 0, 10]}, {"name": "P1", "position": [1, 0, 10]},
  {"name": "P2", "position": [2, 0, 10]}, {"name": "P3", "position": [3, 0, 10]},
  {"name": "Director", "components": [{"type": "LevelsController"},
    {"type": "Level1", "enabled": false, "enemies": ["Mob"], "points": ["P0", "P1", "P2", "P3"]},
    {"type": "Level2", "enabled": false}]}]})";

TEST_F(LevelsTest, Level1SpawnsItsFirstBatchOfFourThreeSecondsAfterStartAtPointsThreeDownToZero) {
    // Set before start, because the controller picks the script to enable from it.
    game::LevelsController::levelNo = 1;
    start(kLevel1Scene);
    frames(30);  // 3.0 s of game time at 0.1 s a frame
    EXPECT_EQ(count("Mob(Clone)"), 0);
    EXPECT_EQ(game::InGamelevleGreen::totalEnemies, 5);  // empty store
    EXPECT_EQ(engine_->store().getInt("totalEnimiesLenght"), 1);
    // The frames before add up to exactly 3.0 s and show nothing; by 3.4 s the whole batch of four
    // must be there.
    frames(4);
    EXPECT_EQ(count("Mob(Clone)"), 4);
    // points[3] comes first; the batch has since stepped a little apart from each other.
    EXPECT_NEAR(engine_->find("Mob(Clone)")->position().x, 3, 0.4);
    // Another 6 s pass to show that no second batch comes on time alone: it takes kills to start
    // one.
    frames(60);
    EXPECT_EQ(count("Mob(Clone)"), 4) << "late routines find the batch used up";
    EXPECT_EQ(game::Level1::SpawnCount, 0);
}

TEST_F(LevelsTest, Level1DecidesTheNextBatchWhenTheKillCounterIsBackAtAMultipleOfFour) {
    game::LevelsController::levelNo = 1;
    start(kLevel1Scene);
    frames(70);  // every routine of the first batch has woken
    // One kill per frame makes the counter pass through 1, 2 and 3 before it reaches 4, so the
    // next batch must be decided at 4 and not earlier.
    for (int i = 0; i < 4; ++i) {
        kill("Mob(Clone)");
        frames(1);
    }
    EXPECT_EQ(game::CreatureAI::death_counter, 4);
    EXPECT_EQ(game::Level1::SpawnCount, 1);  // target 5 - 4 kills
    // The batch was decided in the frame after the fourth kill. After 2.9 s more it is still
    // waiting, and two further frames take it past its 3 s.
    frames(29);
    EXPECT_EQ(count("Mob(Clone)"), 0) << "the dead are removed after 2 s";
    frames(2);
    EXPECT_EQ(count("Mob(Clone)"), 1) << "the batch of one, 3 s after it was decided";
}

TEST_F(LevelsTest, Level1DecidesTheNextBatchWhenTheWholeBatchDiesInOneFrame) {
    game::LevelsController::levelNo = 1;
    start(kLevel1Scene);
    frames(70);
    // No frame runs between the kills, so the level script sees the counter jump from 0 to 4. A
    // check that waited for single steps would stall here.
    for (int i = 0; i < 4; ++i)
        kill("Mob(Clone)");
    frames(1);
    EXPECT_EQ(game::CreatureAI::death_counter, 4);
    EXPECT_EQ(game::Level1::SpawnCount, 1) << "0 to 4 in one frame still ends the batch";
    frames(31);
    EXPECT_EQ(count("Mob(Clone)"), 1) << "the fifth creature comes";
}

TEST_F(LevelsTest, Level1BadRosterIndexCreatesNothingButTheCountDrops) {
    game::LevelsController::levelNo = 1;
    start(kLevel1Scene);
    engine_->store().setInt("totalEnimiesLenght", 1);
    // The roster has one entry, so index 7 lies outside it. Both values are written after start
    // but well before the first batch is made at 3 s, which is when they matter.
    engine_->store().setInt("currentIndexEnimies", 7);
    frames(40);
    EXPECT_EQ(count("Mob(Clone)"), 0);
    // The four attempts use up the count although nothing was created, so the script does not keep
    // retrying a bad index.
    EXPECT_EQ(game::Level1::SpawnCount, 0);
}

TEST_F(LevelsTest, DirectorEnablesOnlyTheChosenScript) {
    struct Case {
        int levelNo;
        bool level1, level2;
    };
    // Numbers 1 and 2 have a script in the scene; 0 and 11 have none there and must leave both
    // disabled.
    for (Case c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, false},
                   Case{11, false, false}}) {
        game::LevelsController::levelNo = c.levelNo;
        start(kLevel1Scene);
        frames(1);
        eng::SceneObject* d = engine_->find("Director");
        EXPECT_EQ(d->getByTypeName("Level1")->enabled(), c.level1) << c.levelNo;
        EXPECT_EQ(d->getByTypeName("Level2")->enabled(), c.level2) << c.levelNo;
        TearDown();
        eng::statics().resetAll();
    }
}

// The level number becomes the component type, such as Level7. The kill target is fixed at 9, and
// `values` is pasted in after it, so it must be empty or begin with a comma. Ground and flying
// creatures get one spawn point each.
std::string waveScene(int n, const std::string& values) {
    return R"({"objects": [{"name": "G"}, {"name": "F"}, {"name": "Director", "components": [
      {"type": "Level)" +
           std::to_string(n) + R"(", "enemies": "LowPoly", "points": "G", "Flyingenemies": "redmob",
       "Flyingpoints": "F", "totalEnemy": 9)" +
           values + "}]}]}";
}

TEST_F(LevelsTest, WaveLevelSetsTheKillTargetWhenCreatedOnlyForItsOwnNumber) {
    for (int levelNo : {7, 3}) {
        game::LevelsController::levelNo = levelNo;
        // A marker value that the scene does not contain: 42 still there afterwards means that the
        // level left the target alone. No frame runs before the check, so the target must be set
        // during creation.
        game::InGamelevleGreen::totalEnemies = 42;
        start(waveScene(7, ""));
        EXPECT_EQ(game::InGamelevleGreen::totalEnemies, levelNo == 7 ? 9 : 42);
        TearDown();
        eng::statics().resetAll();
    }
}

TEST_F(LevelsTest, GroundWaveComesAtTheTenthKillAndTwoKillsInOneFrameMissIt) {
    start(waveScene(2, R"(, "Walkcounterout": 3, "FlycounterIn": 1)"));
    auto* level = engine_->find("Director")->get<game::WaveLevel>();
    // Nine kills arm the wave, and the step to ten releases it. The counter is written directly,
    // so no creature has to die for it.
    game::CreatureAI::death_counter2 = 9;
    frames(1);
    EXPECT_TRUE(level->isGreeterValue);
    game::CreatureAI::death_counter2 = 10;
    frames(1);
    EXPECT_EQ(level->counterout, 2);
    // The wave adds 10 to a count of 0 and makes one creature in the same frame, which leaves 9.
    // The nine frames that follow make the rest, one per frame.
    EXPECT_EQ(level->SpawnCount, 9) << "one ground creature in the wave's first frame";
    frames(9);
    EXPECT_EQ(count("LowPoly(Clone)"), 10);
    // 9 -> 11 between two frames: no wave, the next waits for 20.
    game::CreatureAI::death_counter2 = 9;
    frames(1);
    game::CreatureAI::death_counter2 = 11;
    frames(1);
    EXPECT_EQ(level->counterout, 2);
    // The wave armed at 9 was not released by 11 and is still waiting, so the next multiple of ten
    // releases it and takes counterout to its limit of 3.
    game::CreatureAI::death_counter2 = 20;
    frames(1);
    EXPECT_EQ(level->counterout, 3);
    // The limit is reached: no more arming.
    game::CreatureAI::death_counter2 = 3;
    frames(1);
    EXPECT_FALSE(level->isGreeterValue);
}

TEST_F(LevelsTest, Level4SendsOneExtraWaveOfEachKindWhateverItsLimits) {
    // Equal minimum and maximum times turn the flying creatures' random delay into a fixed 5 s,
    // which the frame counts below rely on.
    start(waveScene(4, R"(, "Walkcounterout": 9, "FlycounterIn": 9, "minTime": 5, "maxTime": 5)"));
    auto* level = engine_->find("Director")->get<game::WaveLevel>();
    // Three rounds each arm and release both kinds. The limits of 9 would allow a wave every time,
    // but the counters must stop at 2, so the first round alone has an effect.
    for (int round = 0; round < 3; ++round) {
        game::CreatureAI::death_counter2 = 5;
        game::CreatureAI::redmobdeath_counter2 = 3;
        frames(1);
        game::CreatureAI::death_counter2 = 10;
        game::CreatureAI::redmobdeath_counter2 = 5;
        frames(1);
    }
    EXPECT_EQ(level->counterout, 2);
    EXPECT_EQ(level->counterIn, 2);
    frames(5);
    // All five flying creatures have been taken off the count, one per frame, yet none exists:
    // each is still waiting out its 5 s. Fifty more frames bring them all.
    EXPECT_EQ(level->FlyingSpawnCount, 0);
    EXPECT_EQ(count("redmob(Clone)"), 0);
    frames(50);
    EXPECT_EQ(count("redmob(Clone)"), 5);
}

// A wave level whose creatures and waves cannot make its kill target sends an extra ground
// wave of 10 at once; one that can keeps the scene's counts and sends nothing extra.
TEST_F(LevelsTest, WaveLevelThatWouldRunDryGetsAnExtraGroundWave) {
    struct Case {
        const char* values;
        int groundAfter;  // ground creatures made in the first 20 frames
    };
    const Case cases[] = {
        // Target 9: 3 ground and no waves fall short; 10 and one wave do not.
        {R"(, "SpawnCount": 3, "Walkcounterout": 1, "FlycounterIn": 1)", 13},
        {R"(, "SpawnCount": 10, "Walkcounterout": 1, "FlycounterIn": 1)", 10},
        // 5 ground and 4 flying make 9 exactly.
        {R"(, "SpawnCount": 5, "FlyingSpawnCount": 4, "Walkcounterout": 1, "FlycounterIn": 1)", 5},
        // 5 ground kills never reach the tenth that would bring the wave: short.
        {R"(, "SpawnCount": 5, "Walkcounterout": 3, "FlycounterIn": 1)", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        // Matches the Level2 script of the scene, so the script installs its own target of 9 and
        // the shortage is worked out against that.
        game::LevelsController::levelNo = 2;
        start(waveScene(2, c.values));
        // Ground creatures come one per frame, so 20 frames are enough for the largest case, 5 +
        // 10 = 15.
        frames(20);
        EXPECT_EQ(count("LowPoly(Clone)"), c.groundAfter);
        TearDown();
        eng::statics().resetAll();
    }
    // Kills made after the streams are used up, with the next level's higher target.
    game::LevelsController::levelNo = 2;
    start(waveScene(2, R"(, "SpawnCount": 10, "Walkcounterout": 1, "FlycounterIn": 1)"));
    frames(12);
    for (int i = 0; i < 10; ++i)
        kill("LowPoly(Clone)");
    game::CreatureAI::death_counter = 0;  // as NEXT LEVEL leaves it
    // After ten kills nobody is left, and a Walkcounterout of 1 allows no regular wave. The ten
    // that appear can come only from the extra wave, which the new target of 10 calls for.
    game::InGamelevleGreen::totalEnemies = 10;
    frames(25);  // the dead are gone after 2 s
    EXPECT_EQ(count("LowPoly(Clone)"), 10) << "ten living for the ten kills needed";
}

// "Dry"'s flow keeps its level winnable through the scene's spawner: at the next level's
// higher target, after kills made in the cleared delay, or with too few placed at the start,
// the spawner places what the target lacks, and no more; a spawner of anything but creatures
// is never asked for more.
TEST_F(LevelsTest, DryFlowSendsWhatTheKillTargetLacksThroughTheSpawner) {
    // Builds the scene around one template name and one amount, so that the same flow can be tried
    // with creatures and with plain objects.
    auto scene = [](const char* bone, int placed) {
        return std::string(R"({"objects": [{"name": "P0", "position": [0, 0, 10]},
          {"name": "Spawners", "components": [{"type": "SpawnerList", "spawns": ["P0"],
            "Bone": ")") +
               bone + R"(", "amountThings": )" + std::to_string(placed) + R"(}]},
          {"name": "Dialog_Cleared", "active": false},
          {"name": "Flow", "components": [{"type": "InGamelevle", "Dialog_Cleared": "Dialog_Cleared"}]}]})";
    };
    struct Case {
        int placed;  // by the scene's spawner; the first target is 4
        int kills;   // in the first level, the cleared delay included
        int atStart, afterNext;
    };
    // With 2 placed, the target of 4 adds two, and after four kills the next target of 5 adds
    // five. With 6 placed and all killed, again five come. From 9 placed, four kills leave five,
    // just enough, and from 10 they leave six, so nothing is added.
    for (Case c : {Case{2, 4, 4, 5}, Case{6, 6, 6, 5}, Case{9, 4, 9, 5}, Case{10, 4, 10, 6}}) {
        SCOPED_TRACE(std::to_string(c.placed) + " placed, " + std::to_string(c.kills) + " killed");
        start(scene("Mob", c.placed));
        game::FirstPersonPlayer::curr_health = 100;
        frames(12);
        EXPECT_EQ(count("Mob(Clone)"), c.atStart);
        for (int i = 0; i < c.kills; ++i) {
            kill("Mob(Clone)");
            frames(1);
        }
        // The fourth kill meets the target, and the cleared dialog follows 4 s later; 45 frames
        // are 4.5 s.
        frames(45);
        ASSERT_TRUE(engine_->scene().findAny("Dialog_Cleared")->activeSelf());
        eng::Component* flow = engine_->find("Flow")->getByTypeName("InGamelevle");
        flow->type().handler("Next_LevelMode")->call(*flow, {});
        frames(25);  // the dead are gone after 2 s
        EXPECT_EQ(count("Mob(Clone)"), c.afterNext) << "target 5";
        TearDown();
        eng::statics().resetAll();
    }
    content_.objectTemplate("Box", R"({"object": {"name": "Box", "components": []}})");
    // Nothing is placed and the target of 4 is unmet, so creatures would be sent here. The Box
    // template has no CreatureAI and could not be killed for the target, so the count must stay at
    // zero.
    start(scene("Box", 0));
    game::FirstPersonPlayer::curr_health = 100;
    frames(20);
    EXPECT_EQ(count("Box(Clone)"), 0);
}

// A stand-in for the ad manager that counts its interstitial calls.
const char* kFlowScene = R"({"objects": [
  {"name": "Dialog_Over", "components": []}, {"name": "Dialog_Cleared", "components": []},
  {"name": "Level_no", "components": [{"type": "Text"}]},
  {"name": "Flow", "components": [{"type": "InGamelevleGreen", "Dialog_Over": "Dialog_Over",
    "Dialog_Cleared": "Dialog_Cleared", "Level_no": "Level_no"}]}]})";

TEST_F(LevelsTest, FailureIsTestedBeforeSuccessInTheSameFrame) {
    start(kFlowScene);
    // Lets the flow start first, so that its start-up cannot undo the values set below.
    frames(1);
    // Both ends are true in the same frame: one kill meets the target of one, and the health is
    // zero.
    game::InGamelevleGreen::totalEnemies = 1;
    game::CreatureAI::death_counter = 1;
    game::FirstPersonPlayer::curr_health = 0;
    frames(1);
    EXPECT_EQ(engine_->time().timeScale(), 0);
    EXPECT_TRUE(engine_->scene().findAny("Dialog_Over")->activeSelf());
    game::FirstPersonPlayer::curr_health = 100;
    // Time runs and the player is healthy again while the kills still meet the target. Six
    // seconds, more than the 4 s delay of the cleared dialog, show that the failure is final.
    engine_->time().setTimeScale(1);
    frames(60);
    EXPECT_FALSE(engine_->scene().findAny("Dialog_Cleared")->activeSelf())
        << "no success after the failure";
}

TEST_F(LevelsTest, SuccessShowsTheClearedDialogFourSecondsLaterAndNextLevelStoresProgress) {
    engine_.reset();
    start(kFlowScene);
    game::FirstPersonPlayer::curr_health = 100;
    // Three roster entries with the last one, index 2, in use: the next level has to go back to
    // index 0 and not on to 3.
    engine_->store().setInt("totalEnimiesLenght", 3);
    engine_->store().setInt("currentIndexEnimies", 2);
    frames(1);
    EXPECT_EQ(engine_->find("Level_no")->get<eng::Text>()->text, "LEVEL 1");
    game::InGamelevleGreen::totalEnemies = 5;
    game::CreatureAI::death_counter = 5;
    // 39 frames are 3.9 s, just short of the delay, and the two after them reach 4.1 s. The margin
    // on both sides keeps rounding of the time steps from deciding the result.
    frames(39);
    EXPECT_FALSE(engine_->scene().findAny("Dialog_Cleared")->activeSelf());
    frames(2);
    EXPECT_TRUE(engine_->scene().findAny("Dialog_Cleared")->activeSelf());
    EXPECT_EQ(engine_->time().timeScale(), 1);
    engine_->find("Flow")
        ->getByTypeName("InGamelevleGreen")
        ->type()
        .handler("Next_LevelMode")
        ->call(*engine_->find("Flow")->getByTypeName("InGamelevleGreen"), {});
    EXPECT_EQ(engine_->store().getInt("currentIndexEnimies"), 0) << "the roster wraps";
    EXPECT_EQ(engine_->store().getInt("totalenemies"), 6);
    EXPECT_EQ(engine_->store().getInt("currlevel1"), 2);
    // The next level starts with a full batch of four again, and its kills are counted from zero.
    EXPECT_EQ(game::Level1::SpawnCount, 4);
    EXPECT_EQ(game::CreatureAI::death_counter, 0);
}

// The last kill clears the level while a creature keeps biting: the cleared level is not
// lost however long the player stands there; the next level can be lost again. Both flows:
// the wave levels' (time runs on under the cleared dialog) and "Dry"'s (time stops there).
TEST_F(LevelsTest, AClearedLevelStaysClearedUntilTheNextLevel) {
    struct Case {
        const char* flow;
        float clearedTimeScale;
    };
    for (Case c : {Case{"InGamelevleGreen", 1}, Case{"InGamelevle", 0}}) {
        SCOPED_TRACE(c.flow);
        // The biter sees the player from the start and deals 50 a bite against 100 hit points, so
        // without protection the player would be dead after two bites, long before the 30 s below
        // are over.
        start(std::string(R"({"objects": [
          {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
          {"name": "Player", "tag": "Player", "components": [{"type": "FirstPersonPlayer"}]},
          {"name": "Biter", "position": [0, 0, 6], "components": [{"type": "CapsuleCollider"},
            {"type": "CreatureAI", "sightRange": 50, "attackDamage": 50, "attackCooldown": 1}]},
          {"name": "Dialog_Over", "components": []}, {"name": "Dialog_Cleared", "components": []},
          {"name": "Flow", "components": [{"type": ")") +
              c.flow +
              R"(", "Dialog_Over": "Dialog_Over", "Dialog_Cleared": "Dialog_Cleared"}]}]})");
        frames(1);
        game::InGamelevleGreen::totalEnemies = 1;
        game::CreatureAI::death_counter = 4;  // both targets met ("Dry"'s is 4 in a new store)
        frames(300);  // two bites kill, and the 4 s before the dialog hold several
        auto* player = engine_->find("Player")->get<eng::kits::FirstPersonPlayer>();
        // Reads the hit points of the player itself and not the mirrored static, which lags behind
        // them.
        EXPECT_EQ(player->hitPoints, 100);
        EXPECT_FALSE(engine_->scene().findAny("Dialog_Over")->activeSelf());
        EXPECT_TRUE(engine_->scene().findAny("Dialog_Cleared")->activeSelf());
        EXPECT_EQ(engine_->time().timeScale(), c.clearedTimeScale);

        eng::Component* flow = engine_->find("Flow")->getByTypeName(c.flow);
        flow->type().handler("Next_LevelMode")->call(*flow, {});
        // Three seconds are time for a bite at a cooldown of 1 s. The check asks only for some
        // loss, so the exact number of bites does not matter.
        frames(30);
        EXPECT_LT(player->hitPoints, 100) << "the next level bites again";
        TearDown();
        eng::statics().resetAll();
    }
}

TEST_F(LevelsTest, EscapeHeldStopsPlayEveryFrame) {
    start(kFlowScene);
    game::FirstPersonPlayer::curr_health = 100;
    // A target above the number of kills keeps success out of the way, and full health keeps
    // failure out, so the key alone can stop time.
    game::InGamelevleGreen::totalEnemies = 5;
    frames(1);
    engine_->input().setKey(eng::Key::Escape, true);
    frames(1);
    EXPECT_EQ(engine_->time().timeScale(), 0);
    EXPECT_TRUE(game::InGamelevleGreen::isGameStopped);
    // Time is started again without releasing the key. That it stops once more shows that the flow
    // looks at the key being held, not at the moment it goes down.
    engine_->time().setTimeScale(1);
    frames(1);
    EXPECT_EQ(engine_->time().timeScale(), 0) << "held, it acts again";
}

// The creature deals no damage, so the player's health changes only where a test changes it. It
// shows combat text, which the coins per hit depend on, and its name is not that of a spawned
// copy.
const char* kPlayerScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "FirstPersonPlayer"}]},
  {"name": "Mob", "position": [0, 0, 3], "components": [{"type": "CapsuleCollider"},
    {"type": "CreatureAI", "hitPoints": 100, "sightRange": 50, "attackDamage": 0, "showCombatText": true,
     "combatText": "Mob"}]}]})";

TEST_F(LevelsTest, MirroredHealthFollowsHitPointsOnlyFromFiveSecondsOn) {
    start(kPlayerScene);
    frames(1);
    auto* player = engine_->find("Player")->get<eng::kits::FirstPersonPlayer>();
    player->takeDamage(30, nullptr, false);
    // Together with the first frame this makes 4.9 s, and the mirror still holds 100 although the
    // player lost 30 long ago. Three more frames pass the 5 s mark.
    frames(48);
    EXPECT_EQ(game::FirstPersonPlayer::curr_health, 100);
    frames(3);
    EXPECT_EQ(game::FirstPersonPlayer::curr_health, 70);
}

// A level left paused (or failed) for good keeps a bounded list of mirror calls, and the
// mirror still follows the hit points within a frame once time runs again.
TEST_F(LevelsTest, MirroredHealthQueuesNoMoreCallsWhileTimeStandsStill) {
    start(kPlayerScene);
    // Six seconds fill the queue: one call is added per frame and runs 5 s later, so about 50 are
    // waiting at 0.1 s a frame.
    frames(60);
    const size_t running = engine_->pendingCallCount();
    EXPECT_GE(running, 49u) << "one call per frame of the last 5 s";
    engine_->time().setTimeScale(0);
    // While time stands still no waiting call comes due. Adding one per frame regardless would
    // grow the list by 20000, where one extra is allowed.
    frames(20000);
    EXPECT_LE(engine_->pendingCallCount(), running + 1);
    engine_->time().setTimeScale(1);
    auto* player = engine_->find("Player")->get<eng::kits::FirstPersonPlayer>();
    player->takeDamage(30, nullptr, false);
    // The new value arrives after two frames, not after 5 s: calls queued long ago read the hit
    // points when they run, not when they were queued.
    frames(2);
    EXPECT_EQ(game::FirstPersonPlayer::curr_health, 70);
}

TEST_F(LevelsTest, CoinsPerShownHitAndPerDeathAndTheCountersByName) {
    start(kPlayerScene);
    frames(1);
    auto* mob = engine_->find("Mob")->get<eng::kits::CreatureAI>();
    // 40 of the 100 hit points go first, and the second hit takes exactly the remaining 60, so the
    // creature dies at zero. The hits pay 40 and 60 coins, and the death pays 30 more.
    mob->takeDamage(40);
    mob->takeDamage(60);
    EXPECT_EQ(engine_->store().getInt("coins"), 40 + 60 + 30);
    EXPECT_EQ(game::CreatureAI::death_counter, 1);
    EXPECT_EQ(game::CreatureAI::death_counter2, 0) << "not named LowPoly(Clone)";
    EXPECT_EQ(game::CreatureAI::redmobdeath_counter2, 0);
}

TEST_F(LevelsTest, FlyingCreatureDeathHealsOnlyAPlayerAtNinetyOrLess) {
    struct Case {
        int before, after;
    };
    // The heal is 10 and the limit of 90 is included: 90 becomes 100 and 50 becomes 60, while 95
    // stays, so the heal cannot lift the player above 100.
    for (Case c : {Case{95, 95}, Case{90, 100}, Case{50, 60}}) {
        start(kPlayerScene);
        frames(1);
        auto* player = engine_->find("Player")->get<eng::kits::FirstPersonPlayer>();
        player->hitPoints = c.before;
        SCOPED_TRACE(c.before);
        eng::SceneObject* mob =
            engine_->instantiate(engine_->objectTemplate("redmob"), {0, 0, 2}, {});
        // The template sees nothing. The wider range and the two frames let the creature notice
        // the player, 2 units away, before it is killed.
        mob->get<eng::kits::CreatureAI>()->sightRange = 50;
        frames(2);
        mob->get<eng::kits::CreatureAI>()->takeDamage(1000);
        // No frame runs after the kill, so the heal and the kill counter must both be done within
        // the damage call.
        EXPECT_EQ(player->hitPoints, c.after);
        EXPECT_EQ(game::CreatureAI::redmobdeath_counter2, 1);
        TearDown();
        eng::statics().resetAll();
    }
}

TEST_F(LevelsTest, TimerStepsInItsFirstFrameAndStandsStillAtTimeScaleZero) {
    start(R"({"objects": [{"name": "timer", "components": [{"type": "Text"}]},
      {"name": "T", "components": [{"type": "DisplayTimer", "timer": "timer", "minutes": 1, "seconds": 0}]}]})");
    game::FirstPersonPlayer::curr_health = 100;
    frames(1);
    // A reference into the widget, so the later checks read the current text without looking it up
    // again. It holds as long as the scene is not reloaded.
    auto& label = engine_->find("timer")->get<eng::Text>()->text;
    EXPECT_EQ(label, "0:59");
    frames(11);
    EXPECT_EQ(label, "0:58");
    engine_->time().setTimeScale(0);
    frames(50);
    EXPECT_EQ(label, "0:58");
    // The clock stands still, yet game over is still tested each frame, and a health of 1 is
    // already low enough for it.
    game::FirstPersonPlayer::curr_health = 1;
    frames(1);
    EXPECT_TRUE(game::DisplayTimer::isGameOver);
}

TEST_F(LevelsTest, TimerAtSixtyFramesASecondStepsOncePerSecondAndEndsOnTime) {
    // Must come before start, which builds the engine on this device. The step of 1/60 s cannot be
    // represented exactly, so a timer that lost its remainders would drift over the three minutes.
    device_ = eng::HeadlessDevice(1.0 / 60.0);
    start(R"({"objects": [{"name": "timer", "components": [{"type": "Text"}]},
      {"name": "T", "components": [{"type": "DisplayTimer", "timer": "timer", "minutes": 3, "seconds": 0}]}]})");
    game::FirstPersonPlayer::curr_health = 100;
    frames(1);
    auto& label = engine_->find("timer")->get<eng::Text>()->text;
    EXPECT_EQ(label, "2:59");
    frames(59);
    EXPECT_EQ(label, "2:59");
    frames(1);
    EXPECT_EQ(label, "2:58") << "one step per 60 frames";
    // 3:00 runs out 179 steps after the first frame: 0:0 in frame 1 + 179 x 60.
    frames(60 * 178 - 1);
    // Seconds are written without a leading zero. This is the last frame before zero: 60 frames
    // have run, then 178 x 60 - 1 more.
    EXPECT_EQ(label, "0:1");
    frames(1);
    // Reaching zero does not end the game yet: 0:0 is shown for one frame, and the flag follows in
    // the next.
    EXPECT_EQ(label, "0:0");
    EXPECT_FALSE(game::DisplayTimer::isGameOver);
    frames(1);
    EXPECT_TRUE(game::DisplayTimer::isGameOver);
}

TEST_F(LevelsTest, HostageEnteringAndLeavingTheVolume) {
    start(R"({"objects": [
      {"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
        {"type": "TriggerHostage"}]},
      {"name": "Hostage", "tag": "Hostage", "position": [10, 0, 0], "components": [{"type": "CapsuleCollider"},
        {"type": "Rigidbody", "isKinematic": true}, {"type": "ControllerHostage", "enabled": false}]}]})");
    // The hostage stands 10 units away, well outside a zone that reaches 1 unit from its centre,
    // so these frames settle the scene with nobody inside.
    frames(2);
    eng::SceneObject* hostage = engine_->find("Hostage");
    // The body is kinematic, so the test places it by hand and physics does not carry it off.
    // Entering must switch its controller on, and leaving must switch it off again.
    hostage->setPosition({0, 0, 0});
    frames(2);
    EXPECT_TRUE(game::TriggerHostage::isPicked);
    EXPECT_TRUE(hostage->getByTypeName("ControllerHostage")->enabled());
    hostage->setPosition({10, 0, 0});
    frames(2);
    EXPECT_FALSE(game::TriggerHostage::isPicked);
    // Leaving clears isPicked but leaves this second flag set, so the two together tell a hostage
    // who was dropped from one who was never picked up.
    EXPECT_TRUE(game::TriggerHostage::isPicked_hos);
    EXPECT_FALSE(hostage->getByTypeName("ControllerHostage")->enabled());
}

TEST(LevelCounters, StoredCountersSaturate) {
    // 2147483647 is the largest 32-bit int. A plain addition of 1 would be signed overflow, which
    // is undefined in C++, so the sum must stay at the maximum.
    EXPECT_EQ(game::addSaturating(2147483647, 1), 2147483647);
}

}  // namespace
