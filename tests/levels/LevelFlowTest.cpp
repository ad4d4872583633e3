// The in-level flows on small scenes of their own: interstitials per failure, what a restart
// resets, the use-ray flag, and the kill target that "Dry"'s flow keeps in the store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GameSetup.h"
#include "LevelSceneFixture.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Image.h"
#include "eng/PreferenceStore.h"
#include "eng/Statics.h"
#include "eng/Widgets.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "levels/DisplayTimer.h"
#include "levels/InGamelevle.h"
#include "levels/InGamelevleGreen.h"
#include "levels/KitAdditions.h"

namespace {

// Stands in for the ad manager under its scene name and counts the interstitials asked of it.
class CountingAdManager : public eng::Component {
public:
    // Static because the engine creates the component from the scene and the tests hold no pointer
    // to it. SetUp zeroes it before a test, but the loops inside a test do not, so there it runs
    // on from pass to pass.
    static int shows;
    void ShowAllAddsMediation() { ++shows; }
};
int CountingAdManager::shows = 0;

// Drives a flow controller from outside: a test sets the statics that play would change, runs
// frames or presses a handler, then looks at the dialogs, the time scale and the interstitial
// count.
class LevelFlowTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        CountingAdManager::shows = 0;
    }
    // Hides the base start. The extra registration runs after GameSetup has registered the game's
    // types and before the scene loads, so the scene's manager component is built as the counting
    // one. The one frame lets the components start before a test overwrites the statics.
    void start(const std::string& sceneJson) {
        // Replaces the real manager's entry by its name.
        LevelSceneFixture::start(sceneJson, [](eng::Registry& r) {
            r.add<CountingAdManager>("AddCallManager2019")
                .handler("ShowAllAddsMediation", &CountingAdManager::ShowAllAddsMediation);
        });
        frames(1);
    }
    // Runs a handler as a button bound to it would.
    void press(const std::string& type, const std::string& handler) {
        // The controller must sit on an object named "Flow", which is how the scenes of these
        // tests name it.
        eng::Component* c = engine_->find("Flow")->getByTypeName(type);
        // A fatal assertion in a helper leaves only the helper: press returns without calling the
        // handler, and the test itself goes on.
        ASSERT_NE(c, nullptr) << type;
        c->type().handler(handler)->call(*c, {});
    }
    // Uses findAny because the dialogs asked about may be inactive, and activeSelf because the
    // question is the object's own switch.
    bool shown(const std::string& name) const {
        return engine_->scene().findAny(name)->activeSelf();
    }
};

// The flow of one controller type with its dialogs, and the ad manager object `manager`.
std::string flowScene(const std::string& type, const std::string& manager) {
    // Joins the scene from raw pieces. The type goes in as given, and the "Pause_dialog" reference
    // is written for InGamelevle alone. The manager text lands inside the objects array, so it
    // must be empty or begin with a comma.
    return R"({"objects": [
      {"name": "Dialog_Over", "active": false}, {"name": "Dialog_Cleared", "active": false},
      {"name": "Pause_dialog", "active": false}, {"name": "LoadingObject", "active": false},
      {"name": "Flow", "components": [{"type": ")" +
           type + R"(", "Dialog_Over": "Dialog_Over", "Dialog_Cleared": "Dialog_Cleared",
        "LoadingObject": "LoadingObject")" +
           (type == "InGamelevle" ? R"(, "Pause_dialog": "Pause_dialog")" : "") + "}]}" + manager +
           "]}";
}
// The leading comma continues the objects array that flowScene has open at that point.
const char* kManager =
    R"(, {"name": "AddCallManager2019", "components": [{"type": "AddCallManager2019"}]})";

TEST_F(LevelFlowTest, OneInterstitialPerFailurePerPauseAndPerNextLevelNoneOnResume) {
    start(flowScene("InGamelevleGreen", kManager));
    // With a target of 5 and no kills the level cannot count as cleared, so the frames below test
    // failure alone.
    game::InGamelevleGreen::totalEnemies = 5;
    game::FirstPersonPlayer::curr_health = 0;
    frames(30);
    EXPECT_EQ(CountingAdManager::shows, 1) << "thirty frames of failure, one ad";
    EXPECT_TRUE(shown("Dialog_Over"));
    EXPECT_EQ(engine_->time().timeScale(), 0);
    game::FirstPersonPlayer::curr_health = 100;
    // Health is back at 100, so the second interstitial comes from the pause and not from a new
    // failure.
    press("InGamelevleGreen", "Pause_button");
    EXPECT_EQ(CountingAdManager::shows, 2);
    press("InGamelevleGreen", "Resume_Pause");
    frames(3);
    EXPECT_EQ(CountingAdManager::shows, 2);
    // Pause and resume cleared the once-only flag: the next failure has its own ad.
    game::FirstPersonPlayer::curr_health = -5;
    // Health below zero must count as failure just as zero does, and ten frames of it again add
    // one interstitial: 2 becomes 3.
    frames(10);
    EXPECT_EQ(CountingAdManager::shows, 3);
    game::FirstPersonPlayer::curr_health = 100;
    press("InGamelevleGreen", "Next_LevelMode");
    EXPECT_EQ(CountingAdManager::shows, 4);
    // Six kills are one more than the target of 5 set at the top, which going on has raised by
    // one. Fifty frames of 0.1 s make 5 s, longer than the 4 s the cleared dialog waits.
    game::CreatureAI::death_counter = 6;
    frames(50);
    EXPECT_TRUE(shown("Dialog_Cleared"));
    EXPECT_EQ(CountingAdManager::shows, 4) << "success and the cleared dialog show none";
}

TEST_F(LevelFlowTest, WithoutAnAdManagerTheFailureStillStopsPlay) {
    // Two ways to have no manager: the object is absent, or it is there under the right name
    // without the component. Both must leave the stop of play intact.
    for (const std::string manager : {"", R"(, {"name": "AddCallManager2019"})"}) {
        SCOPED_TRACE(manager.empty() ? "no object" : "no component");
        start(flowScene("InGamelevleGreen", manager));
        game::FirstPersonPlayer::curr_health = 0;
        frames(2);
        EXPECT_TRUE(shown("Dialog_Over"));
        EXPECT_EQ(engine_->time().timeScale(), 0);
        EXPECT_TRUE(game::InGamelevleGreen::isGameStopped);
        EXPECT_EQ(CountingAdManager::shows, 0);
        // A pass needs an engine of its own, so the fixture is torn down by hand, setup before
        // engine. The TearDown that the test framework runs at the end then finds empty pointers,
        // which is harmless.
        TearDown();
        // Statics outlive the engine. Left alone, isGameStopped would still be true from the first
        // pass and the second would prove nothing.
        eng::statics().resetAll();
    }
}

TEST_F(LevelFlowTest, DryFlowNeverAsksForAnAd) {
    start(flowScene("InGamelevle", kManager));
    game::FirstPersonPlayer::curr_health = 0;
    frames(10);
    EXPECT_TRUE(shown("Dialog_Over"));
    game::FirstPersonPlayer::curr_health = 100;
    press("InGamelevle", "Pause_button");
    EXPECT_TRUE(shown("Pause_dialog"));
    EXPECT_EQ(CountingAdManager::shows, 0);
}

TEST_F(LevelFlowTest, RestartResetsTheCountersAndTheGameOverFlagAndReloads) {
    for (const char* type : {"InGamelevleGreen", "InGamelevle"}) {
        SCOPED_TRACE(type);
        start(flowScene(type, kManager));
        // Keeps the three kills below from clearing the level. "Dry"'s flow has its own target, 4
        // with an empty store, which three kills miss as well.
        game::InGamelevleGreen::totalEnemies = 50;
        game::CreatureAI::death_counter = 3;
        game::CreatureAI::death_counter2 = 2;
        game::DisplayTimer::isGameOver = true;
        game::FirstPersonPlayer::curr_health = 0;
        frames(2);
        ASSERT_TRUE(shown("Dialog_Over"));
        press(type, "Restrat_levelMode");
        EXPECT_EQ(game::CreatureAI::death_counter, 0);
        EXPECT_EQ(game::CreatureAI::death_counter2, 0);
        EXPECT_FALSE(game::DisplayTimer::isGameOver);
        EXPECT_FALSE(shown("Dialog_Over"));
        EXPECT_TRUE(shown("LoadingObject"));
        // The failure had set the time scale to 0. Restart has to put it back, or the reloaded
        // level would stand still.
        EXPECT_EQ(engine_->time().timeScale(), 1);
        // Read after the press, because the handler only asks for the reload; the load itself
        // happens in the frames that follow and must come exactly once.
        const uint64_t loads = engine_->sceneLoadCount();
        game::FirstPersonPlayer::curr_health = 100;  // as a new player's start would
        frames(20);
        EXPECT_EQ(engine_->sceneLoadCount(), loads + 1) << "the scene is loaded again";
        EXPECT_EQ(engine_->sceneName(), "Level");
        EXPECT_FALSE(shown("LoadingObject"));
        TearDown();
        eng::statics().resetAll();
    }
}

TEST_F(LevelFlowTest, UseRayFlagIsSetOnUsableClearedOnNothingAndKeptOnAnythingElse) {
    // The player looks along +z at a usable crate, along +x at a wall, along -z at nothing.
    start(R"({"objects": [
      {"name": "Player", "tag": "Player", "components": [{"type": "FirstPersonPlayer", "useReach": 3}]},
      {"name": "Crate", "tag": "Usable", "position": [0, 0, 2], "components": [{"type": "BoxCollider"}]},
      {"name": "Wall", "position": [2, 0, 0], "components": [{"type": "BoxCollider"}]}]})");
    auto* player = engine_->find("Player")->get<eng::kits::FirstPersonPlayer>();
    struct Step {
        float yaw;
        bool flag;
    };
    // The wall at yaw 90 is visited once with the flag set and once with it cleared, which is what
    // shows that it keeps the flag: crate true, wall true, nothing false, wall false. Crate and
    // wall both stand at distance 2, inside the reach of 3.
    const Step steps[] = {{180, false}, {0, true},   {90, true},
                          {180, false}, {90, false}, {0, true}};
    for (const Step& s : steps) {
        player->setView(s.yaw, 0);
        frames(2);
        EXPECT_EQ(game::FirstPersonPlayer::isHostage_picking, s.flag) << "yaw " << s.yaw;
    }
}

TEST_F(LevelFlowTest, DryKillTargetComesFromTheStoreAndGrowsByOneAndIsSaved) {
    struct Case {
        int stored;  // 0: the key is absent
        int sceneValue;
        int target;
    };
    // The target is the stored value but at least 4, and the scene's own number does not count:
    // nothing stored gives 4 over a scene value of 1, stored 7 gives 7, and stored 3 gives 4
    // although the scene says 5.
    for (Case c : {Case{0, 1, 4}, Case{7, 1, 7}, Case{3, 5, 4}, Case{5, 5, 5}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " stored, scene " + std::to_string(c.sceneValue));
        start(R"({"objects": [{"name": "death_text", "components": [{"type": "Text"}]},
          {"name": "Flow", "components": [{"type": "InGamelevle", "death_text": "death_text",
           "counter_enemy": )" +
              std::to_string(c.sceneValue) + "}]}]}");
        if (c.stored) {
            // The store belongs to the engine, so it can be filled only after start has built one.
            // By then the flow has read its target, hence the second load of the same scene.
            engine_->store().setInt("spawnenemy", c.stored);
            engine_->loadScene("Level");
            frames(2);
        }
        // Looked up after the possible reload, since a load replaces the objects of the scene and
        // an earlier pointer would dangle.
        auto* flow =
            static_cast<game::InGamelevle*>(engine_->find("Flow")->getByTypeName("InGamelevle"));
        EXPECT_EQ(flow->counter_enemy, c.target);
        EXPECT_EQ(engine_->find("death_text")->get<eng::Text>()->text,
                  "0/" + std::to_string(c.target));
        press("InGamelevle", "Next_LevelMode");
        EXPECT_EQ(flow->counter_enemy, c.target + 1);
        EXPECT_EQ(engine_->store().getInt("spawnenemy"), c.target + 1);
        EXPECT_EQ(engine_->store().getInt("levellevels"), 2);
        EXPECT_FALSE(engine_->store().hasUnsavedChanges()) << "going on saves at once";
        TearDown();
        eng::statics().resetAll();
        content_.scene("Level", R"({"objects": []})");
    }
}

// A new run (statics at their start values) on a store an earlier run's settings screen wrote:
// the first mouse movement in the level already turns at the stored sensitivity and smoothing.
// Ten pixels to the right turn the view by sensitivity degrees times the smoothing share.
TEST_F(LevelFlowTest, TheStoredLookSettingsTurnTheViewFromTheLevelsFirstFrame) {
    struct Case {
        const char* what;
        std::function<void(eng::PreferenceStore&)> seed;
        float yaw;
    };
    // Sensitivity times share gives the yaw: 4 x 0.35 = 1.4 by default, 6 x 0.5 = 3 when stored,
    // and 4 x 1 with smoothing 0. In the last case a string and an int stand where floats belong,
    // and the defaults apply.
    const Case cases[] = {
        {"nothing stored", [](eng::PreferenceStore&) {}, 4 * 0.35f},
        {"both stored",
         [](eng::PreferenceStore& s) {
             s.setFloat("sens", 6);
             s.setFloat("smooth", 0.5f);
         },
         3},
        {"sens 0 is unset, smoothing 0 is none",
         [](eng::PreferenceStore& s) {
             s.setFloat("sens", 0);
             s.setFloat("smooth", 0);
         },
         4},
        {"another kind is no setting",
         [](eng::PreferenceStore& s) {
             s.setString("sens", "7");
             s.setInt("smooth", 1);
         },
         4 * 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty level comes first so that the store can be seeded before a player exists; the
        // player then starts with the settings already there.
        start(R"({"objects": []})");
        c.seed(engine_->store());
        content_.scene("Level", R"({"objects": [
          {"name": "Player", "tag": "Player", "components": [{"type": "FirstPersonPlayer"}]}]})");
        engine_->loadScene("Level");
        frames(1);
        auto* player = engine_->find("Player")->get<eng::kits::FirstPersonPlayer>();
        ASSERT_EQ(player->yaw(), 0);
        // Set after the player's first frame, so that one frame of movement is measured. More
        // frames would add further turns to the yaw.
        engine_->setInputFeed([this] { engine_->input().addMouseDelta({10, 0, 0}); });
        frames(1);
        EXPECT_NEAR(player->yaw(), c.yaw, 1e-4f);
        TearDown();
        eng::statics().resetAll();
        content_.scene("Level", R"({"objects": []})");
    }
}

TEST_F(LevelFlowTest, ReferencesInsideATemplatePlacedInASceneStayInThatInstance) {
    content_.objectTemplate("Beast", R"({"object": {"name": "Beast", "components": [
      {"type": "CapsuleCollider"}, {"type": "CreatureAI", "sightRange": 0, "healthBar": "HealthBar"}],
      "children": [{"name": "HealthBar", "components": [{"type": "Image"}]}]}})");
    // Both instances have a child of the same name. A lookup by name across the whole scene would
    // hand both creatures the same bar, and the parent check below would fail for one of them.
    start(R"({"objects": [{"template": "Beast", "position": [0, 0, 5]},
      {"template": "Beast", "position": [5, 0, 5]}]})");
    for (auto& o : engine_->scene().objects()) {
        auto* creature = o->name() == "Beast" ? o->get<eng::kits::CreatureAI>() : nullptr;
        if (!creature) continue;
        ASSERT_NE(creature->healthBar, nullptr);
        EXPECT_EQ(creature->healthBar->object().parent(), o.get()) << "at x " << o->position().x;
    }
}

}  // namespace
