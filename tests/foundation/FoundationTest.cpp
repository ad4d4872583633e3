// The foundation: number formats, saturating store arithmetic, the loading copies' labels
// and fills, and the click and music rules per owner.
#include <gtest/gtest.h>

#include <climits>

#include "../support/TestContent.h"
#include "eng/AudioSource.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Widgets.h"
#include "foundation/AsynchronousLoad.h"
#include "foundation/FoundationComponents.h"
#include "foundation/LevelLoader.h"
#include "foundation/NumberFormat.h"
#include "foundation/PrefKeys.h"
#include "foundation/SoundRules.h"
#include "foundation/StoreMath.h"

namespace {

TEST(NumberFormatTest, RoundsHalfToEvenAndPrintsShortForms) {
    EXPECT_EQ(game::roundHalfEven(2.5), 2);
    EXPECT_EQ(game::roundHalfEven(3.5), 4);
    EXPECT_EQ(game::roundHalfEven(-0.5), 0);
    // Off a tie the nearest value wins: 0.349 scaled by 100 is about 34.9, which rounds to 35 and
    // prints as 0.35.
    EXPECT_EQ(game::shortestForm(game::roundToDecimals(0.349f, 2)), "0.35");
    // 0.345f is a little below 0.345 once widened, so it goes down.
    EXPECT_EQ(game::shortestForm(game::roundToDecimals(0.345f, 2)), "0.34");
    EXPECT_EQ(game::shortestForm(game::roundToDecimals(3.5f, 1)), "3.5");
    EXPECT_EQ(game::shortestForm(4.0f), "4");
    EXPECT_EQ(game::shortestForm(9.0f), "9");
    EXPECT_EQ(game::shortestForm(-1.0f), "-1");
    // 0.5 / 0.9 * 100 is 55.5555..., cut to seven significant digits with the last one rounded up.
    // Whole values print without a decimal point.
    EXPECT_EQ(game::formatFloat7(0.5f / 0.9f * 100.0f), "55.55556");
    EXPECT_EQ(game::formatFloat7(100.0f), "100");
    EXPECT_EQ(game::formatFloat7(0.0f), "0");
}

// The first sum would pass INT_MAX by 20 and the second would fall 4 below INT_MIN, so both stick
// at the limit. A key that was never stored counts as 0, so adding 30 to it gives 30.
TEST(StoreMathTest, StoredCountersSaturateInsteadOfWrapping) {
    auto store = eng::PreferenceStore::inMemory();
    store.setInt("coins", INT_MAX - 10);
    EXPECT_EQ(game::addToStoredInt(store, "coins", 30), INT_MAX);
    store.setInt("debt", INT_MIN + 1);
    EXPECT_EQ(game::addToStoredInt(store, "debt", -5), INT_MIN);
    EXPECT_EQ(game::addToStoredInt(store, "fresh", 30), 30);
}

// The copies' labels at the progress values a load goes through, the held 0.9 among them.
TEST(LoadLabelTest, EachCopyShowsItsOwnText) {
    using L = game::LoadStyle::Label;
    struct Case {
        L label;
        float p;
        const char* text;
    } cases[] = {
        {L::RoundedShown, 0.0f, "0%"},       {L::RoundedShown, 0.5f, "56%"},
        {L::RoundedShown, 0.45f, "50%"},     {L::RoundedShown, 0.9f, "100%"},
        {L::RoundedShown, 1.0f, "100%"},     {L::PlainShown, 0.5f, "55.55556%"},
        {L::PlainShown, 0.9f, "100%"},       {L::PlainShown, 0.1f, "11.11111%"},
        {L::RoundedUnclamped, 0.9f, "100%"}, {L::RoundedUnclamped, 1.0f, "111%"},
        {L::RoundedUnclamped, 0.5f, "56%"},  {L::TruncatedRaw, 0.9f, "90%"},
        {L::TruncatedRaw, 0.555f, "55%"},    {L::TruncatedRaw, 1.0f, "100%"},
    };
    // The shown forms divide progress by 0.9, so 0.5 becomes 55.55556 and rounds to 56%. At
    // progress 1.0 that quotient is 111%: RoundedShown caps it at 100%, RoundedUnclamped lets it
    // through. TruncatedRaw skips the division and drops the fraction, so 0.555 reads 55%.
    for (auto& c : cases)
        EXPECT_EQ(game::loadLabelText(c.label, c.p), c.text) << c.p;
}

// Records, late in each frame, what a label and a bar show: after the loading routine ran.
std::vector<std::pair<float, std::string>> gShown;
class Watcher : public eng::Component {
public:
    // Must be set in the scene, since each late frame reads its text unchecked. The bar and slider
    // may be left null.
    eng::Text* label = nullptr;
    eng::Image* bar = nullptr;
    eng::Slider* slider = nullptr;
    void onLateFrame() override {
        // The bar wins over the slider, and -1 stands for neither. Text and value are copied into
        // a global list, so tests can still read them once the menu scene has been replaced.
        gShown.push_back({bar ? bar->fillAmount : (slider ? slider->value() : -1), label->text});
    }
};

// Runs a real engine on a headless device with two scenes: "menu", built from the JSON a test
// passes in, and "level", whose arrival shows that a load finished. A test calls start() first,
// then steps with frames().
class FoundationScene : public ::testing::Test {
protected:
    void start(const std::string& json) {
        // The order of this list sets the scene indexes: "menu" is 0 and "level" is 1, the number
        // the Play button passes.
        content = std::make_unique<testing_support::TestContent>(
            std::vector<std::string>{"menu", "level"});
        content->scene("menu", json);
        content->scene("level", R"({"objects": [{"name": "arrived"}]})");
        eng::EngineConfig cfg = content->config();
        engine = std::make_unique<eng::Engine>(cfg, device);
        engine->log().setEchoToStderr(false);
        game::registerFoundationComponents(engine->registry());
        // The names given here are the keys the scene JSON uses, so the registration has to come
        // before the first scene loads.
        engine->registry()
            .add<Watcher>("Watcher")
            .field("label", &Watcher::label)
            .field("bar", &Watcher::bar)
            .field("slider", &Watcher::slider);
        gShown.clear();
        // Settings go into the store before the scene loads, so components that read them on
        // starting see the seeded values.
        for (auto& [k, v] : seededInts)
            engine->store().setInt(k, v);
        engine->loadFirstScene("menu");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->runFrame();
    }
    eng::SceneObject* obj(const std::string& n) { return engine->scene().findAny(n); }

    // Has to be filled before start(), which copies it into the new engine's store.
    std::vector<std::pair<std::string, int>> seededInts;
    eng::HeadlessDevice device;
    std::unique_ptr<testing_support::TestContent> content;
    // Declared last so that it is destroyed first, while the device and content it was built from
    // still exist.
    std::unique_ptr<eng::Engine> engine;
};

// Play calls laod_scen with 1, the index of "level". The sliderBar object begins inactive, so a
// test that finds it active knows the loader switched it on. Clicks and music use separate sources
// and can be checked apart.
const char* kLoaderScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "AudioSource"}]},
  {"name": "Music", "components": [{"type": "AudioSource", "loop": true}]},
  {"name": "Loading_Sceneobject"},
  {"name": "loadingText", "components": [{"type": "Text"}]},
  {"name": "sliderBar", "active": false, "components": [{"type": "Image", "fillAmount": 0}]},
  {"name": "Loader", "components": [{"type": "LevelLoader", "buttonAudio": "click",
    "buttonAudiosource": "Main Camera", "musicAudio": "music", "musicAudiosourse": "Music",
    "Loading_Sceneobject": "Loading_Sceneobject", "loadingText": "loadingText", "sliderBar": "sliderBar"}]},
  {"name": "Play", "components": [{"type": "Button", "onClick": [
    {"target": "Loader", "component": "LevelLoader", "handler": "laod_scen", "arg": 1}]}]},
  {"name": "Watch", "components": [{"type": "Watcher", "label": "loadingText", "bar": "sliderBar"}]}
]})";

TEST_F(FoundationScene, LevelLoaderFillsWithRawProgressAndShowsRoundedShownProgress) {
    start(kLoaderScene);
    frames(1);
    EXPECT_FALSE(obj("Loading_Sceneobject")->activeSelf());  // hidden when it starts
    obj("Play")->get<eng::Button>()->click();
    EXPECT_TRUE(obj("Loading_Sceneobject")->activeSelf());
    EXPECT_TRUE(obj("sliderBar")->activeSelf());
    // Drops the frame recorded before the click, so the first entry left is the first frame of the
    // load.
    gShown.clear();
    // The cap of 20 frames makes a load that never finishes fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 20 && engine->sceneName() == "menu"; ++i)
        frames(1);
    EXPECT_EQ(engine->sceneName(), "level");
    auto shown = gShown;
    ASSERT_FALSE(shown.empty());
    // At the end the bar stands at p itself (0.9) while the label says 100%.
    EXPECT_EQ(shown.back().first, 0.9f);
    EXPECT_EQ(shown.back().second, "100%");
    EXPECT_EQ(shown.front().second, "0%");  // no first-frame wait: shown at once
}

TEST_F(FoundationScene, MusicAndClicksFollowTheSettings) {
    // The pair 1, 0 shows that the two settings act separately, and 2, 2 that only the value 1
    // switches sound or music on, not any nonzero value.
    struct Case {
        int sound, music;
        bool clickPlays, musicPlays;
    } cases[] = {
        {0, 0, false, false}, {1, 1, true, true}, {1, 0, true, false}, {2, 2, false, false}};
    for (auto& c : cases) {
        // start() replaces the content before the engine, so the old engine has to go first or it
        // would outlive the content it runs on.
        engine.reset();
        seededInts = {{game::keys::Sound, c.sound}, {game::keys::Music, c.music}};
        start(kLoaderScene);
        frames(1);
        auto* click = obj("Main Camera")->get<eng::AudioSource>();
        EXPECT_EQ(obj("Music")->get<eng::AudioSource>()->isPlaying(), c.musicPlays) << c.music;
        obj("Play")->get<eng::Button>()->click();
        EXPECT_EQ(click->isPlaying(), c.clickPlays) << c.sound;
    }
}

// The owners' click rules on a fresh store ("Sound" absent) and with it on.
TEST_F(FoundationScene, ClickRulesPerOwner) {
    start(kLoaderScene);
    auto* src = obj("Main Camera")->get<eng::AudioSource>();
    const eng::AudioClip* clip = engine->audio().clip("click");
    struct Case {
        game::ClickRule rule;
        bool playingBefore;
        int sound;
        bool playingAfter;
    } cases[] = {
        {game::ClickRule::StopWhenOff, true, 0, false},    // stops the source
        {game::ClickRule::NothingWhenOff, true, 0, true},  // leaves it playing
        {game::ClickRule::Always, false, 0, true},         // never asks
        {game::ClickRule::StopWhenOff, false, 1, true},
        {game::ClickRule::NothingWhenOff, false, 1, true},
    };
    for (auto& c : cases) {
        engine->store().setInt(game::keys::Sound, c.sound);
        src->clip = clip;
        // Sets the source's state afresh for each case, so no result depends on what the case
        // before left playing.
        if (c.playingBefore)
            src->play();
        else
            src->stop();
        game::playClick(engine->store(), src, clip, c.rule);
        EXPECT_EQ(src->isPlaying(), c.playingAfter) << static_cast<int>(c.rule);
    }
    // "AudioToggle" absent reads 0: no click, the source is left alone.
    src->stop();
    game::playClick(engine->store(), src, clip, game::ClickRule::AudioToggle);
    EXPECT_FALSE(src->isPlaying());
    engine->store().setInt(game::keys::AudioToggle, 1);
    game::playClick(engine->store(), src, clip, game::ClickRule::AudioToggle);
    EXPECT_TRUE(src->isPlaying());
    // weaponSelection's music plays for any value but 0.
    engine->store().setInt(game::keys::Music, 2);
    game::playMusic(engine->store(), src, clip, game::MusicRule::WhenNotZero);
    EXPECT_TRUE(src->isPlaying());
    // The source is still playing at this point, so the check below shows that WhenOne stops the
    // music at 2 rather than merely not starting it.
    game::playMusic(engine->store(), src, clip, game::MusicRule::WhenOne);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(FoundationScene, ProgressSceneLoaderNeverHoldsTheLoadBack) {
    start(R"({"objects": [
      {"name": "laodingBK"},
      {"name": "progressText", "components": [{"type": "Text"}]},
      {"name": "slider", "components": [{"type": "Slider"}]},
      {"name": "SceneLoader", "components": [{"type": "ProgressSceneLoader", "progressText": "progressText",
        "slider": "slider", "laodingBK": "laodingBK"}]},
      {"name": "Go", "components": [{"type": "Button", "onClick": [
        {"target": "SceneLoader", "component": "ProgressSceneLoader", "handler": "LoadScene", "arg": "level"}]}]},
      {"name": "Watch", "components": [{"type": "Watcher", "label": "progressText", "slider": "slider"}]}
    ]})");
    EXPECT_FALSE(obj("laodingBK")->activeSelf());  // hidden when created
    obj("Go")->get<eng::Button>()->click();
    EXPECT_TRUE(obj("laodingBK")->activeSelf());
    // No frame has run since the click, so the handler itself must have set the text.
    EXPECT_EQ(obj("progressText")->get<eng::Text>()->text, "0%");
    gShown.clear();
    for (int i = 0; i < 20 && engine->sceneName() == "menu"; ++i)
        frames(1);
    EXPECT_EQ(engine->sceneName(), "level");
    ASSERT_FALSE(gShown.empty());
    // This loader prints raw progress, so the held 0.9 reads 90% where LevelLoader's label says
    // 100%.
    EXPECT_EQ(gShown.back().second, "90%");
    EXPECT_EQ(gShown.back().first, 0.9f);
}

TEST_F(FoundationScene, UnknownLoadTargetEndsTheRoutineWithoutALoad) {
    start(kLoaderScene);
    std::vector<std::string> log;
    // Installed after start(), so lines logged while the scene loads are not counted.
    engine->log().setSink([&](const std::string& l) { log.push_back(l); });
    // Only indexes 0 and 1 exist, so 9 names no scene.
    obj("Loader")->get<game::LevelLoader>()->laod_scen(9);
    frames(30);
    EXPECT_EQ(engine->sceneName(), "menu");
    // One line over 30 frames shows that the routine reports the bad index once and ends, instead
    // of trying again each frame.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("index 9"), std::string::npos);
}

}  // namespace
