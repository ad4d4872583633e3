// The menu animation kit: menu elements sliding in and out in real time, nested elements
// moving with their parents, and animation clips that run in game time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/TestContent.h"
#include "eng/ClipAnimation.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/UiAnimation.h"
#include "eng/Widgets.h"

namespace {

class AnimationTest : public ::testing::Test {
protected:
    void start(const std::string& scene) {
        content.scene("one", scene);
        engine = std::make_unique<eng::Engine>(content.config(), device);
        engine->log().setEchoToStderr(false);
        engine->loadFirstScene("one");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->runFrame();
    }
    eng::UiAnimation& anim(const std::string& name) {
        return *engine->scene().findAny(name)->get<eng::UiAnimation>();
    }
    std::string dumped(const std::string& name) {
        nlohmann::json e;
        anim(name).dumpState(e);
        return e["anim"];
    }

    testing_support::TestContent content{{"one"}};
    eng::HeadlessDevice device;
    std::unique_ptr<eng::Engine> engine;
};

// A menu with a panel holding a button, a sub-panel inside it, and an inactive element.
const char* kMenu = R"({"objects": [
  {"name": "Panel", "components": [
     {"type": "UiAnimation", "duration": 0.5, "outOffset": [0, -600]}],
   "children": [
     {"name": "Go", "components": [{"type": "Button", "label": "GO"}]},
     {"name": "Sub", "components": [
        {"type": "UiAnimation", "state": "out", "duration": 0.25, "outOffset": [300, 0]}]},
     {"name": "Hidden", "active": false, "components": [{"type": "UiAnimation"}]}]},
  {"name": "Other", "components": [{"type": "UiAnimation"}]}
]})";

TEST_F(AnimationTest, PlayingMovesTheElementAndEverythingBelowItAndNothingElse) {
    start(kMenu);
    frames(1);
    EXPECT_EQ(dumped("Panel"), "in");
    EXPECT_EQ(dumped("Sub"), "out");
    EXPECT_TRUE(anim("Sub").restingOut());  // the scene's start state, without a slide

    anim("Panel").PlayOut();
    EXPECT_EQ(dumped("Panel"), "out");
    EXPECT_EQ(dumped("Sub"), "out");
    EXPECT_EQ(dumped("Hidden"), "out");
    EXPECT_EQ(dumped("Other"), "in");
    EXPECT_FALSE(engine->scene().findAny("Hidden")->activeSelf());  // flags stay as they were
    EXPECT_TRUE(engine->scene().findAny("Go")->activeSelf());

    anim("Panel").PlayIn();
    EXPECT_EQ(dumped("Sub"), "in");
    EXPECT_EQ(dumped("Hidden"), "in");
}

TEST_F(AnimationTest, SlidesRunInRealTimeAndTurnBackFromWhereTheyAre) {
    start(kMenu);
    frames(1);
    engine->time().setTimeScale(0);  // a paused game still moves its menus
    eng::UiAnimation& panel = anim("Panel");
    panel.PlayOut();
    EXPECT_FLOAT_EQ(panel.outAmount(), 0);
    frames(15);  // a quarter of a second
    EXPECT_NEAR(panel.outAmount(), 0.5f, 0.01f);
    EXPECT_NEAR(panel.offsetNow().y, -300, 6);
    EXPECT_FALSE(panel.restingOut());

    panel.PlayIn();  // back from halfway: a quarter of a second again, not a half
    frames(8);
    EXPECT_GT(panel.outAmount(), 0.2f);
    frames(8);
    EXPECT_FLOAT_EQ(panel.outAmount(), 0);
    panel.PlayOut();
    frames(31);
    EXPECT_TRUE(panel.restingOut());
    EXPECT_FLOAT_EQ(panel.offsetNow().y, -600);
}

TEST_F(AnimationTest, PlacementAddsTheSlidesOfEveryElementAbove) {
    start(kMenu);
    frames(1);
    eng::SceneObject& go = *engine->scene().findAny("Go");
    eng::SceneObject& sub = *engine->scene().findAny("Sub");
    EXPECT_TRUE(eng::uiPlacement(go).takesInput);
    EXPECT_FALSE(eng::uiPlacement(sub).shown);

    anim("Sub").PlayIn();
    anim("Panel").PlayOut();  // takes the sub-panel back out with it
    eng::UiPlacement sliding = eng::uiPlacement(go);
    EXPECT_FALSE(sliding.takesInput);  // no input from the moment it starts to go
    EXPECT_TRUE(sliding.shown);        // but drawn while it slides
    frames(60);
    eng::UiPlacement out = eng::uiPlacement(sub);
    EXPECT_FALSE(out.shown);
    EXPECT_FLOAT_EQ(out.offset.x, 300);
    EXPECT_FLOAT_EQ(out.offset.y, -600);
    // A scenario's click (or code) still presses a live button whatever its menu state.
    EXPECT_TRUE(go.get<eng::Button>()->click());
}

TEST_F(AnimationTest, BadStatesAndOffsetsStopTheLoadNamingThePlace) {
    struct Case {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "UiAnimation", "state": "gone"})", "expected \"in\" or \"out\""},
        {R"({"type": "UiAnimation", "outOffset": [1, 2, 3]})", "expected [x, y]"},
    };
    for (const Case& c : cases) {
        content.scene("one", std::string(R"({"objects": [{"name": "P", "components": [)") +
                                 c.component + "]}]}");
        eng::Engine e(content.config(), device);
        e.log().setEchoToStderr(false);
        try {
            e.loadFirstScene("one");
            ADD_FAILURE() << c.component;
        } catch (const eng::LoadError& err) {
            EXPECT_NE(std::string(err.what()).find("(\"P\").components[0](UiAnimation)"),
                      std::string::npos)
                << err.what();
            EXPECT_NE(std::string(err.what()).find(c.message), std::string::npos) << err.what();
        }
    }
}

const char* kCard = R"({"objects": [
  {"name": "card", "components": [
     {"type": "ClipAnimation", "length": 0.5, "disableAtEnd": true}]},
  {"name": "idle", "components": [
     {"type": "ClipAnimation", "length": 0.5, "playOnStart": false}]}
]})";

TEST_F(AnimationTest, ClipsRunInGameTimeAndSwitchThemselvesOffAtTheEnd) {
    start(kCard);
    auto* card = engine->scene().findAny("card")->get<eng::ClipAnimation>();
    auto* idle = engine->scene().findAny("idle")->get<eng::ClipAnimation>();
    frames(10);
    EXPECT_TRUE(card->isPlaying());
    EXPECT_FALSE(idle->isPlaying());

    engine->time().setTimeScale(0);
    frames(60);
    EXPECT_TRUE(card->isPlaying());
    card->play();  // never restarts a clip that is playing
    engine->time().setTimeScale(1);
    frames(21);
    EXPECT_FALSE(card->isPlaying());
    EXPECT_FALSE(card->enabled());

    idle->play();
    frames(40);
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_TRUE(idle->enabled());  // without disableAtEnd it stays on
    idle->play();                  // and a clip that ended plays again from the start
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_FLOAT_EQ(idle->elapsed(), 0);
}

}  // namespace
