// The engine core: lifecycle order, routines and scheduled calls in game time, templates,
// scene loading and scene-file errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/TestContent.h"
#include "eng/AnimationPlayer.h"
#include "eng/AudioSource.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Statics.h"
#include "eng/Widgets.h"

namespace {

// Runs the engine on small scenes written as JSON and checks what its components, calls and loads
// did. start() writes the scenes, registers the two test component types and loads the first
// scene; frames() then moves time on. The probes in a scene append each lifecycle step to this one
// list, so a test can compare order across objects as well as counts. The list is shared by all
// probes and must be emptied between tests. Load errors leave start() as exceptions, which the
// error tests catch, and the tests near the end that need no scene objects work without the
// fixture.
std::vector<std::string> gEvents;

// A plain record, as a shop's item list holds them.
struct ProbeItem {
    // A list entry in a scene file that leaves cost out keeps this 10; the record-list test
    // depends on it.
    int cost = 10;
    std::string key;
    // Written in a scene as an object's name and turned into a pointer by the load; it stays null
    // when the entry leaves it out.
    eng::SceneObject* target = nullptr;
};

// Records its lifecycle steps as "id:step".
class Probe : public eng::Component {
public:
    // Prefix of the events this probe writes. A probe added by code has already run its created
    // and enabled steps before the caller can set it.
    std::string id;
    eng::SceneObject* other = nullptr;
    std::vector<ProbeItem> items;
    // Counts calls of ping(), whether they come from a scheduled call or from a widget's binding,
    // so one counter serves both kinds of test.
    int pings = 0;

    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onDisabled() override { note("disabled"); }
    void onStarted() override { note("started"); }
    void onFrame() override { note("frame"); }
    void onDestroyed() override { note("destroyed"); }
    // Registered as the handler "ping" in start(), which is how schedule() and the bindings in
    // scene files reach it by name.
    void ping() {
        ++pings;
        note("ping");
    }
    void note(const std::string& step) { gEvents.push_back(id + ":" + step); }

    // The part before the co_await runs inside startRoutine(), so "begin" is recorded before a
    // frame has passed; the rest waits for game time.
    eng::Routine waitSeconds(double s) {
        note("begin");
        co_await eng::WaitSeconds{s};
        note("after-seconds");
    }
    // Suspends once per turn of the loop, so n counts frames and not seconds. That is why it
    // finishes while the time scale is 0 and waitSeconds() does not.
    eng::Routine waitFrames(int n) {
        for (int i = 0; i < n; ++i)
            co_await eng::WaitFrame{};
        note("after-frames");
    }
};

// When it starts it wakes the probes of `first` and `second`; on each frame it switches the
// probe of `flip` off, then on again, and on its first frame it gives `first` a second probe.
class Director : public Probe {
public:
    eng::SceneObject* first = nullptr;
    eng::SceneObject* second = nullptr;
    eng::SceneObject* flip = nullptr;
    int framesSeen = 0;

    // The base step is noted first, so "d:started" comes before the "enabled" events that the two
    // setEnabled() calls below write on the spot.
    void onStarted() override {
        Probe::onStarted();
        first->get<Probe>()->setEnabled(true);
        second->get<Probe>()->setEnabled(true);
    }
    void onFrame() override {
        Probe::onFrame();
        // The counter goes up before the test: frame 1 gives 1 % 2 = 1 and switches the probe off,
        // frame 2 gives 0 and switches it on again.
        flip->get<Probe>()->setEnabled(++framesSeen % 2 == 0);
        // Adding runs the new probe's created and enabled steps at once, before the id is set
        // here. The cast is unchecked and holds because start() registers Probe under this type
        // name.
        if (framesSeen == 1) static_cast<Probe*>(first->addByTypeName("Probe"))->id = "n";
    }
};

class EngineTest : public ::testing::Test {
protected:
    // gEvents is a global and outlives each test, so without this a test would also see the events
    // of the one before it.
    void SetUp() override { gEvents.clear(); }

    // Starts an engine on the given scenes; the first is loaded.
    void start(const std::vector<std::pair<std::string, std::string>>& scenes) {
        // The order of the pairs is kept: the first name is the scene loaded at the start, and a
        // scene's place in the list is its index.
        std::vector<std::string> names;
        for (auto& s : scenes)
            names.push_back(s.first);
        // The old content is replaced while a previous engine may still exist, so a test that
        // calls start() twice resets the engine first.
        content = std::make_unique<testing_support::TestContent>(names);
        for (auto& s : scenes)
            content->scene(s.first, s.second);
        eng::EngineConfig cfg = content->config();
        engine = std::make_unique<eng::Engine>(cfg, device);
        engine->log().setEchoToStderr(false);
        // Log lines are collected in a member so that tests can count them and search their text.
        // Anything logged while the engine was being constructed is not among them.
        engine->log().setSink([this](const std::string& l) { log.push_back(l); });
        // The record and the component types must be known before the scene is loaded below, since
        // the load looks up types, fields and handlers by name.
        engine->registry()
            .record<ProbeItem>("ProbeItem")
            .field("cost", &ProbeItem::cost)
            .field("key", &ProbeItem::key)
            .field("target", &ProbeItem::target);
        engine->registry()
            .add<Probe>("Probe")
            .field("id", &Probe::id)
            .field("other", &Probe::other)
            .field("items", &Probe::items)
            .handler("ping", &Probe::ping);
        // id is inherited, so &Probe::id is a pointer to a member of Probe. The cast makes it a
        // member of Director, in line with the three fields that follow.
        engine->registry()
            .add<Director>("Director")
            .field("id", static_cast<std::string Director::*>(&Probe::id))
            .field("first", &Director::first)
            .field("second", &Director::second)
            .field("flip", &Director::flip);
        // Throws eng::LoadError when the scene is bad. Nothing here catches it, so the error tests
        // get it straight from start().
        engine->loadFirstScene(names.front());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->runFrame();
    }
    // Finds inactive objects too, which the tests need to reach "c". Gives null when no object has
    // the name, so callers that expect the object can use the result directly.
    Probe* probe(const std::string& object) {
        eng::SceneObject* o = engine->scene().findAny(object);
        return o ? o->get<Probe>() : nullptr;
    }
    std::vector<std::string> eventsOf(const std::string& id) {
        std::vector<std::string> out;
        // rfind with position 0 tests for a prefix. The colon belongs to it, so id "a" does not
        // pick up events of an id such as "ab"; substr then drops both, turning "a:frame" into
        // "frame".
        for (auto& e : gEvents)
            if (e.rfind(id + ":", 0) == 0) out.push_back(e.substr(id.size() + 1));
        return out;
    }

    // Declared before content and engine: members are destroyed in reverse order, so the engine
    // goes first and the device it was given goes last.
    eng::HeadlessDevice device;
    std::unique_ptr<testing_support::TestContent> content;
    std::unique_ptr<eng::Engine> engine;
    std::vector<std::string> log;
};

// One probe for each starting state: a is live, b sits switched off on an active object, and c is
// switched on but its object is inactive.
const char* kLifecycleScene = R"({"objects": [
  {"name": "a", "components": [{"type": "Probe", "id": "a"}]},
  {"name": "b", "components": [{"type": "Probe", "id": "b", "enabled": false}]},
  {"name": "c", "active": false, "components": [{"type": "Probe", "id": "c"}]}
]})";

TEST_F(EngineTest, CreatedRunsForEveryComponentBeforeAnyStart) {
    start({{"one", kLifecycleScene}});
    frames(1);
    // b and c are created although neither is live, and all three are created before a is enabled.
    // a then starts and has its first frame step within the same frame.
    std::vector<std::string> expected = {"a:created", "b:created", "c:created",
                                         "a:enabled", "a:started", "a:frame"};
    EXPECT_EQ(gEvents, expected);
}

TEST_F(EngineTest, StartRunsOnceWhenAComponentFirstBecomesLive) {
    start({{"one", kLifecycleScene}});
    frames(2);
    // After two frames b has only been created. Switching it on gives "enabled" at once, and its
    // start waits for the next frame.
    probe("b")->setEnabled(true);
    engine->scene().findAny("c")->setActive(true);
    frames(2);
    // Going off and on again between frames adds "disabled" and "enabled" but no second "started".
    // c is left alone meanwhile, so it ends with three frame steps.
    probe("b")->setEnabled(false);
    probe("b")->setEnabled(true);
    frames(1);
    EXPECT_EQ(eventsOf("b"), (std::vector<std::string>{"created", "enabled", "started", "frame",
                                                       "frame", "disabled", "enabled", "frame"}));
    EXPECT_EQ(eventsOf("c"), (std::vector<std::string>{"created", "enabled", "started", "frame",
                                                       "frame", "frame"}));
}

TEST_F(EngineTest, ComponentsMadeLiveOrAddedDuringAFrameKeepSceneOrder) {
    start({{"one", R"({"objects": [
      {"name": "e", "components": [{"type": "Probe", "id": "e", "enabled": false}]},
      {"name": "d", "components": [
        {"type": "Director", "id": "d", "first": "e", "second": "l", "flip": "y"}]},
      {"name": "l", "components": [{"type": "Probe", "id": "l", "enabled": false}]},
      {"name": "y", "components": [{"type": "Probe", "id": "y"}]}
    ]})"}});
    // Frame 1: d starts and wakes e and l, then l and y start, and e follows in a second pass. In
    // the frame steps d switches y off before its turn and adds n to the object of e. Frame 2: n
    // starts, then the steps run e, n, d, l, y, with y switched on again by d just in time.
    frames(2);
    // Woken by a start step: later ones start in the same pass, earlier ones in the next, all
    // in this frame. A component switched off or on during the frame step is skipped or run
    // in its place; one added there (":" until its id is set) starts next frame, in its place.
    const std::vector<std::string> expected = {
        "e:created",  "d:created", "l:created", "y:created", "d:enabled", "y:enabled", "d:started",
        "e:enabled",  "l:enabled", "l:started", "y:started", "e:started", "e:frame",   "d:frame",
        "y:disabled", ":created",  ":enabled",  "l:frame",   "n:started", "e:frame",   "n:frame",
        "d:frame",    "y:enabled", "l:frame",   "y:frame"};
    EXPECT_EQ(gEvents, expected);
}

TEST_F(EngineTest, DestroyedObjectsGoAtTheEndOfTheFrameAndTwiceIsHarmless) {
    start({{"one", kLifecycleScene}});
    frames(1);
    eng::SceneObject* a = engine->find("a");
    engine->destroy(a);
    engine->destroy(a);
    // Still in the scene until the frame ends, though finds no longer return it.
    EXPECT_EQ(engine->scene().findAny("a"), a);
    // find() leaves out an object as soon as it is marked for destruction, while findAny() still
    // returns it until it is removed.
    EXPECT_EQ(engine->find("a"), nullptr);
    // The marked object still gets this frame's step, hence two "frame" entries below. The second
    // destroy() adds no second "disabled" or "destroyed".
    frames(1);
    EXPECT_EQ(engine->scene().findAny("a"), nullptr);
    EXPECT_EQ(eventsOf("a"), (std::vector<std::string>{"created", "enabled", "started", "frame",
                                                       "frame", "disabled", "destroyed"}));
}

TEST_F(EngineTest, DelayedDestroyWaitsInGameTime) {
    start({{"one", kLifecycleScene}});
    engine->destroy(engine->find("a"), 0.5);
    // With the time scale at 0 these 60 frames add no game time, so the half second has not begun
    // to run down.
    engine->time().setTimeScale(0);
    frames(60);
    EXPECT_NE(engine->find("a"), nullptr);
    engine->time().setTimeScale(1);
    // A frame is a sixtieth of a second, so 0.5 seconds are 30 frames. After 29 the object must
    // still be there, and the two frames that follow pass the limit with one to spare.
    frames(29);
    EXPECT_NE(engine->find("a"), nullptr);
    frames(2);
    EXPECT_EQ(engine->find("a"), nullptr);
}

TEST_F(EngineTest, RoutinesRunTheirFirstSegmentAtOnceAndFreezeAtTimeScaleZero) {
    start({{"one", kLifecycleScene}});
    Probe* a = probe("a");
    a->startRoutine(a->waitSeconds(1.0));
    a->startRoutine(a->waitFrames(3));
    EXPECT_EQ(eventsOf("a").back(), "begin");
    engine->time().setTimeScale(0);
    frames(120);  // game time stands still; one-frame waits do not
    auto ev = eventsOf("a");
    EXPECT_NE(std::find(ev.begin(), ev.end(), "after-frames"), ev.end());
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "after-seconds"), ev.end());
    engine->time().setTimeScale(1);
    // One second is 60 frames counted from the return to normal speed, so after 59 the routine is
    // still waiting and the next frame resumes it.
    frames(59);
    ev = eventsOf("a");
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "after-seconds"), ev.end());
    frames(1);
    // The resumed text is the last event, after the "frame" of the same frame: waiting routines go
    // on after the component's frame step.
    EXPECT_EQ(eventsOf("a").back(), "after-seconds");
}

TEST_F(EngineTest, RoutinesAndScheduledCallsEndWithTheirOwner) {
    start({{"one", kLifecycleScene}});
    Probe* a = probe("a");
    a->startRoutine(a->waitSeconds(0.5));
    a->scheduleRepeating("ping", 0.1, 0.1);
    // Called before a frame has run, so the object is gone at the end of the first one, well
    // before the ping at 0.1 seconds or the routine's 0.5 seconds fall due.
    engine->destroy(&a->object());
    frames(60);  // under ASan this also shows nothing touches the dead component
    auto ev = eventsOf("a");
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "after-seconds"), ev.end());
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "ping"), ev.end());
}

TEST_F(EngineTest, ScheduledCallsRunByNameInGameTime) {
    start({{"one", kLifecycleScene}});
    Probe* a = probe("a");
    a->schedule("ping", 4.0);
    // 4.0 seconds are 240 frames: nothing may run in the first 239, and the call must come in the
    // next one.
    frames(239);
    EXPECT_EQ(a->pings, 0);
    frames(1);
    EXPECT_EQ(a->pings, 1);
    // A first delay of 0 means the next frame, not an immediate call. The repeats then come 60
    // frames apart, so the 120 frames at normal speed further down take the count from 2 to 4.
    a->scheduleRepeating("ping", 0, 1.0);
    frames(1);
    EXPECT_EQ(a->pings, 2);
    engine->time().setTimeScale(0);
    frames(200);
    EXPECT_EQ(a->pings, 2);
    engine->time().setTimeScale(1);
    frames(120);
    EXPECT_EQ(a->pings, 4);
    a->cancelScheduled("ping");
    frames(120);
    EXPECT_EQ(a->pings, 4);
    // An unknown handler name is reported in the log and does not throw, so the test looks for the
    // name in the last line.
    a->schedule("noSuchHandler", 1);
    EXPECT_EQ(log.back().find("noSuchHandler") != std::string::npos, true);
}

// The player's mirror asks for a call a few seconds ahead in every frame, so many wait while
// one falls due per frame: each runs once, in its frame, and done ones are no longer pending.
TEST_F(EngineTest, CallsMadeInEveryFrameAheadRunOnceEach) {
    start({{"one", kLifecycleScene}});
    Probe* a = probe("a");
    for (int f = 0; f < 200; ++f) {
        a->schedule("ping", 1.0);  // falls due in the 60th frame from now
        frames(1);
        // The call made at f = 0 falls due in the 60th frame, which is the one run at f = 59: 59 -
        // 58 = 1 ping. Up to f = 58 the count stays 0.
        ASSERT_EQ(a->pings, std::max(0, f - 58)) << "frame " << f;
        // At f = 58 there are 59 calls waiting. From f = 59 on each frame adds one and finishes
        // one, so the number stays at 59; a finished call left in the queue would make it grow.
        ASSERT_EQ(engine->pendingCallCount(), static_cast<size_t>(std::min(f + 1, 59)));
    }
    // The loop ends with 199 - 58 = 141 pings and 59 calls waiting. These frames run the rest, and
    // the 120 after them show that none runs twice.
    frames(59);
    EXPECT_EQ(a->pings, 200);
    EXPECT_EQ(engine->pendingCallCount(), 0u);
    frames(120);
    EXPECT_EQ(a->pings, 200);
}

// A call made later that falls due sooner runs when it falls due, also behind a long queue.
TEST_F(EngineTest, ACallMadeLaterThatFallsDueSoonerRunsFirst) {
    start({{"one", kLifecycleScene}});
    Probe* a = probe("a");
    for (int i = 0; i < 50; ++i)
        a->schedule("ping", 3.0);
    // Queued behind 50 calls that fall due at 3 seconds, yet due in frame 60. If calls were run in
    // the order they were made, it would be held up until frame 180.
    a->schedule("ping", 1.0);
    frames(59);
    EXPECT_EQ(a->pings, 0);
    frames(1);
    EXPECT_EQ(a->pings, 1);
    // Brings the total to 180 frames, or 3 seconds, when the 50 earlier calls fall due together:
    // 50 + 1 = 51.
    frames(120);
    EXPECT_EQ(a->pings, 51);
}

TEST_F(EngineTest, InstancesAreNamedAfterTheirTemplateAndResolveTheirOwnReferences) {
    start({{"one", kLifecycleScene}});
    // The root's own name differs: the clone is named after the template all the same.
    content->objectTemplate("Crate", R"({"object": {"name": "Box", "children": [
        {"name": "Lid", "position": [0, 1, 0]}],
      "components": [{"type": "Probe", "id": "crate", "other": "Lid"}]}})");
    const eng::ObjectTemplate& t = engine->objectTemplate("Crate");
    eng::SceneObject* o = engine->instantiate(t, {1, 2, 3}, eng::Quat::fromYawPitchRoll(90, 0));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), "Crate(Clone)");
    EXPECT_EQ(o->get<Probe>()->other->name(), "Lid");
    eng::Vec3 lid = o->get<Probe>()->other->position();
    // The root stands at height 2 and the lid 1 above it, giving 3. Turning about the vertical
    // axis leaves that height unchanged, so the check does not depend on the yaw.
    EXPECT_NEAR(lid.y, 3, 1e-5);
    EXPECT_NEAR(o->rotation().yaw(), 90, 1e-3);
    // instantiate() runs the created and enabled steps before it returns. The start step and the
    // first frame step wait for the next frame.
    EXPECT_EQ(eventsOf("crate"), (std::vector<std::string>{"created", "enabled"}));
    frames(1);
    EXPECT_EQ(eventsOf("crate").back(), "frame");
}

// A placed template is its template's object read through the scene's entry: what the entry
// sets wins, the rest is the template's, and the template itself stays as its file says.
TEST_F(EngineTest, APlacedTemplateTakesTheEntrysKeysOverItsOwn) {
    start({{"one", kLifecycleScene}, {"two", R"({"objects": [
              {"name": "Left", "template": "Crate", "position": [1, 0, 0], "tag": "Near",
               "active": false},
              {"name": "Right", "template": "Crate"}]})"}});
    // Written after start() but before scene "two" is loaded, which is when the template is first
    // needed.
    content->objectTemplate("Crate", R"({"object": {"name": "Box", "tag": "Own", "layer": 3,
      "position": [9, 9, 9], "scale": [2, 2, 2],
      "components": [{"type": "Probe", "id": "crate", "other": "Lid"}],
      "children": [{"name": "Lid"}]}})");
    engine->loadScene("two");
    frames(1);
    const eng::Scene& s = engine->scene();
    struct Want {
        const char* name;
        const char* tag;
        float x;
        bool active;
    };
    // Left sets its own tag, position and active flag, so it must show "Near", 1 and false. Right
    // sets none of them and must show the template's "Own" and 9, and be active. Layer 3 and scale
    // 2 come from the template for both.
    for (const Want& w : {Want{"Left", "Near", 1, false}, Want{"Right", "Own", 9, true}}) {
        SCOPED_TRACE(w.name);
        eng::SceneObject* o = s.findAny(w.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag(), w.tag);
        EXPECT_EQ(o->layer(), 3);
        EXPECT_FLOAT_EQ(o->localPosition().x, w.x);
        EXPECT_FLOAT_EQ(o->localScale().y, 2);
        EXPECT_EQ(o->activeSelf(), w.active);
        // Each instance's reference stays inside it.
        EXPECT_EQ(o->get<Probe>()->other->parent(), o);
    }
    // A fresh instance made after the scene has placed two: it would show "Near" or be inactive if
    // Left's keys had been written into the template itself.
    eng::SceneObject* made = engine->instantiate(engine->objectTemplate("Crate"), {}, {});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->tag(), "Own");
    EXPECT_TRUE(made->activeSelf());
}

TEST_F(EngineTest, TemplatesThatPlaceThemselvesAreRefused) {
    start({{"one", kLifecycleScene}, {"two", R"({"objects": [{"template": "A"}]})"}});
    // Two forms of the same mistake: "Loop" names itself directly, while "A" and "B" name each
    // other, which can only be noticed by following the chain of placements.
    content->objectTemplate("Loop", R"({"object": {"name": "Loop", "children": [
        {"template": "Loop"}]}})");
    content->objectTemplate("A", R"({"object": {"name": "A", "children": [{"template": "B"}]}})");
    content->objectTemplate("B", R"({"object": {"name": "B", "children": [{"template": "A"}]}})");
    std::string message;
    try {
        engine->instantiate(engine->objectTemplate("Loop"), {}, {});
    } catch (const eng::LoadError& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("Loop.json"), std::string::npos) << message;
    EXPECT_NE(message.find("template \"Loop\" places itself"), std::string::npos) << message;

    // An asynchronous load reports a broken scene in the log and does not throw, so this half of
    // the test searches the log where the first half caught an exception.
    auto op = engine->loadSceneAsync("two");
    op->allowActivation = true;
    frames(20);
    EXPECT_EQ(engine->sceneName(), "one");  // the broken scene never replaces this one
    bool named = false;
    for (const auto& l : log)
        named = named || (l.find("two.json") != std::string::npos &&
                          l.find("places itself") != std::string::npos);
    EXPECT_TRUE(named) << ::testing::PrintToString(log);
}

TEST_F(EngineTest, AsynchronousLoadHoldsAtNinetyUntilActivationIsAllowed) {
    start({{"one", kLifecycleScene}, {"two", R"({"objects": [{"name": "x"}]})"}});
    auto op = engine->loadSceneAsync("two");
    ASSERT_TRUE(op);
    // Set before the first frame, so the load cannot go through before the test has watched its
    // progress.
    op->allowActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        seen.push_back(op->progress());
    }
    // The first frame reports 0.1. The value may then only rise, and it stops at 0.9 for as long
    // as activation is held back.
    EXPECT_EQ(seen.front(), 0.1f);
    EXPECT_EQ(seen.back(), 0.9f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(engine->sceneName(), "one");
    EXPECT_FALSE(op->isDone());
    op->allowActivation = true;
    // One frame is enough once activation is allowed, because the loading itself was finished
    // while the operation was held.
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine->sceneName(), "two");
    EXPECT_EQ(engine->sceneIndex(), 1);
    // The old scene's components were torn down.
    EXPECT_EQ(eventsOf("a").back(), "destroyed");
}

TEST_F(EngineTest, TheFirstSceneChangeEndsEveryOtherLoadInFlight) {
    const char* small = R"({"objects": [{"name": "x"}]})";
    start({{"one", kLifecycleScene}, {"two", small}, {"three", small}});
    // Compared as a difference, so the test does not depend on how many loads start() itself
    // counted.
    const uint64_t loads = engine->sceneLoadCount();
    auto first = engine->loadSceneAsync("two");  // a double tap on a loader button
    auto second = engine->loadSceneAsync("three");
    auto held = engine->loadSceneAsync("three");
    held->allowActivation = false;
    frames(30);
    EXPECT_EQ(engine->sceneName(), "two");
    EXPECT_EQ(engine->sceneLoadCount(), loads + 1);
    EXPECT_FALSE(first->failed());
    // An overtaken load ends as both done and failed, so code that waits for isDone() does not
    // wait for ever. This also holds for the load that was never allowed to activate.
    EXPECT_TRUE(second->isDone() && second->failed());
    EXPECT_TRUE(held->isDone() && held->failed());

    auto late = engine->loadSceneAsync("three");  // overtaken by an immediate load
    late->allowActivation = false;
    frames(5);
    engine->loadScene("one");
    // Allowing activation after the load has been overtaken must not bring it back; scene "one"
    // stays and the operation counts as failed.
    late->allowActivation = true;
    frames(10);
    EXPECT_EQ(engine->sceneName(), "one");
    EXPECT_TRUE(late->failed());
}

// A reload builds from the tree parsed last time only while the file's text is the same:
// an edit of the same length, a broken file and the old text again are each read anew, by
// immediate and asynchronous loads alike.
TEST_F(EngineTest, ASceneFileChangedOnDiskIsReadAgainOnItsNextLoad) {
    // Builds a scene that differs only in the probe's id. The ids used are all two letters long,
    // so the texts have the same length and a check of the file's size would miss the change.
    auto withId = [](const std::string& id) {
        return R"({"objects": [{"name": "p", "components": [{"type": "Probe", "id": ")" + id +
               R"("}]}]})";
    };
    start({{"one", withId("aa")}});
    auto reload = [&](bool async) {
        if (async)
            engine->loadSceneAsync("one");
        else
            engine->loadScene("one");
        // An asynchronous load needs several frames to read and activate, an immediate one a
        // single frame. The id found afterwards tells which text the scene was built from.
        frames(async ? 4 : 1);
        return probe("p") ? probe("p")->id : std::string("(none)");
    };
    EXPECT_EQ(reload(false), "aa");
    content->scene("one", withId("bb"));
    EXPECT_EQ(reload(false), "bb");
    content->scene("one", withId("cc"));
    EXPECT_EQ(reload(true), "cc");
    content->scene("one", "{\"objects\": [");
    log.clear();
    const uint64_t loads = engine->sceneLoadCount();
    EXPECT_EQ(reload(false), "cc");  // the failed load leaves the scene as it was
    EXPECT_EQ(engine->sceneLoadCount(), loads);
    // Exactly one line: the failure is logged once, with the file's name and the line where
    // reading stopped.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("one.json:1:"), std::string::npos) << log[0];
    content->scene("one", withId("cc"));
    EXPECT_EQ(reload(false), "cc");
    // The id was "cc" before this reload as well, so it proves nothing by itself. The load count
    // going up by one shows that the scene really was built again after the failure.
    EXPECT_EQ(engine->sceneLoadCount(), loads + 1);
}

TEST_F(EngineTest, UnknownSceneTargetsLoadNothing) {
    start({{"one", kLifecycleScene}});
    EXPECT_EQ(engine->loadSceneAsync("nowhere"), nullptr);
    // Index 7 lies beyond the single scene in the list, and is refused in the same way as an
    // unknown name.
    EXPECT_EQ(engine->loadSceneAsync(7), nullptr);
    EXPECT_FALSE(engine->loadScene("nowhere"));
    frames(2);
    EXPECT_EQ(engine->sceneName(), "one");
    // One line for each of the three refused requests, and none from loading "one" or from running
    // the frames.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(EngineTest, SceneChangesFlushTheStore) {
    start({{"one", kLifecycleScene}, {"two", R"({"objects": []})"}});
    // Makes the store dirty first, so that the check after the scene change can tell a flush from
    // a store that had nothing to save.
    engine->store().setInt("coins", 30);
    EXPECT_TRUE(engine->store().hasUnsavedChanges());
    engine->loadScene("two");
    frames(1);
    EXPECT_FALSE(engine->store().hasUnsavedChanges());
}

TEST_F(EngineTest, ToggleAndSliderBindingsFireOnChangesOnly) {
    start({{"one", R"({"objects": [
      {"name": "p", "components": [{"type": "Probe", "id": "p"}]},
      {"name": "t", "components": [{"type": "Toggle", "isOn": true, "onValueChanged": [
        {"target": "p", "component": "Probe", "handler": "ping"}]}]},
      {"name": "s", "components": [{"type": "Slider", "maxValue": 10, "value": 4, "onValueChanged": [
        {"target": "p", "component": "Probe", "handler": "ping"}]}]}
    ]})"}});
    auto* t = engine->scene().findAny("t")->get<eng::Toggle>();
    auto* s = engine->scene().findAny("s")->get<eng::Slider>();
    EXPECT_TRUE(t->isOn());  // set by the file without firing
    EXPECT_EQ(s->value(), 4);
    Probe* p = probe("p");
    // Both calls set the value the widget already has, so neither may fire. The two pings counted
    // at the end are the toggle going off and the slider going from 4 to 10.
    t->setOn(true);
    s->setValue(4);
    EXPECT_EQ(p->pings, 0);
    t->setOn(false);
    s->setValue(20);  // clamped to 10, a change
    s->setValue(11);  // clamped to 10 again: no change
    EXPECT_EQ(p->pings, 2);
    EXPECT_EQ(s->value(), 10);
}

TEST_F(EngineTest, LinksOtherThanHttpAreRefused) {
    start({{"one", kLifecycleScene}});
    // The scheme is compared without regard to case, so "HTTP" opens. A space inside the address
    // and a scheme with no host after it are refused even though they begin correctly.
    struct Case {
        std::string url;
        bool opens;
    } cases[] = {{"https://example.org/page", true},
                 {"HTTP://example.org", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"https://exa mple.org", false},
                 {"", false},
                 {"http://", false}};
    for (auto& c : cases)
        EXPECT_EQ(engine->openUrl(c.url), c.opens) << c.url;
    // Two of the cases are accepted, and refused links must leave no entry in the list of opened
    // ones.
    EXPECT_EQ(engine->openedUrls().size(), 2u);
}

TEST_F(EngineTest, KeysHeldActEveryFramePressedOnce) {
    start({{"one", kLifecycleScene}});
    eng::Input& in = engine->input();
    in.beginFrame();
    in.setKey(eng::Key::Escape, true);
    EXPECT_TRUE(in.pressed(eng::Key::Escape));
    EXPECT_TRUE(in.held(eng::Key::Escape));
    // A new frame clears the pressed state but keeps the held one, so a key kept down counts as
    // pressed for a single frame.
    in.beginFrame();
    EXPECT_FALSE(in.pressed(eng::Key::Escape));
    EXPECT_TRUE(in.held(eng::Key::Escape));
    in.setKey(eng::Key::W, true);
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
    // The override replaces the value from the keys and is not added to it: with W still down the
    // axis reads -0.5, not 0.5.
    in.setAxisOverride("Vertical", -0.5f);
    EXPECT_EQ(in.axis("Vertical"), -0.5f);
}

TEST_F(EngineTest, RecordListsReadEachItemAndKeepTheDefaultsOfFieldsLeftOut) {
    start({{"s", R"({"objects": [{"name": "b"}, {"name": "a", "components": [{"type": "Probe",
        "items": [{"key": "Knife", "cost": 100}, {"target": "b"}, {}]}]}]})"}});
    const std::vector<ProbeItem>& items = probe("a")->items;
    // The empty third entry still produces an item, made up of defaults; entries are not dropped
    // for having no fields.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].key, "Knife");
    EXPECT_EQ(items[0].cost, 100);
    EXPECT_EQ(items[0].target, nullptr);
    EXPECT_EQ(items[1].cost, 10);
    EXPECT_EQ(items[1].target, engine->find("b")) << "references inside records resolve";
    EXPECT_EQ(items[2].key, "");
}

TEST_F(EngineTest, ObjectsThatShareANameAreReachedByTheirPlaceAmongThem) {
    start({{"s", R"({"objects": [{"name": "d", "tag": "first"}, {"name": "x", "children": [
        {"name": "d", "tag": "second"}]}, {"name": "d", "tag": "third"},
        {"name": "a", "components": [{"type": "Probe", "other": "d[2]",
          "items": [{"target": "d[0]"}, {"target": "d[1]"}]}]}]})"}});
    // The index starts at 0 and follows scene order, going into children before the next sibling.
    // The "d" under "x" is therefore number 1 and the last one in the file is number 2.
    EXPECT_EQ(probe("a")->other->tag(), "third");
    EXPECT_EQ(probe("a")->items[0].target->tag(), "first");
    EXPECT_EQ(probe("a")->items[1].target->tag(), "second") << "scene order, children included";
    std::string message;
    // start() replaces the content before it makes the new engine, so the old engine has to go
    // first.
    engine.reset();
    try {
        start({{"s", R"({"objects": [{"name": "d"}, {"name": "a", "components": [{"type": "Probe",
            "other": "d[1]"}]}]})"}});
    } catch (const eng::LoadError& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("no object \"d[1]\""), std::string::npos) << message;
}

TEST_F(EngineTest, AudioSourcesCountTheirPlayCallsInTheDump) {
    start({{"s", R"({"objects": [{"name": "a", "components": [{"type": "AudioSource",
        "clip": "click"}]}]})"}});
    auto* source = engine->find("a")->get<eng::AudioSource>();
    nlohmann::json entry;
    source->dumpState(entry);
    EXPECT_EQ(entry["plays"], 0);
    source->play();
    source->play();  // a second call on a playing source counts too
    source->stop();
    // Writes over the entry of the earlier dump. stop() does not lower the count, so both play()
    // calls are still there.
    source->dumpState(entry);
    EXPECT_EQ(entry["plays"], 2);
}

// --- scene-file errors -------------------------------------------------------------------

struct BadScene {
    // Becomes the last part of the test's name through the lambda at the end of the list, so it
    // must be unique there and consist of letters, digits or underscores.
    const char* name;
    const char* json;
    const char* expected;  // part of the message
};

// EngineTest already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class SceneErrorTest : public EngineTest, public ::testing::WithParamInterface<BadScene> {};

// If the scene loads without an error the message stays empty and the search for the file's name
// fails, so a missing error is caught as well as a wrong one.
TEST_P(SceneErrorTest, NamesTheFileAndThePlace) {
    const BadScene& c = GetParam();
    std::string message;
    try {
        start({{"broken", c.json}});
    } catch (const eng::LoadError& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("broken.json"), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
}

// Each case breaks one thing and expects the narrowest place the loader can name. The malformed
// file has its stray comma on the second line, hence "broken.json:2:", with the column left open.
// The errors inside records must also carry the index of the item, such as items[1] when the first
// item is good.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneErrorTest,
    ::testing::Values(
        BadScene{"MalformedJson", "{\"objects\": [\n  {\"name\": \"a\",,}\n]}", "broken.json:2:"},
        BadScene{"UnknownComponent",
                 R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
                 "objects[0](\"a\").components[0]: unknown component type \"Nope\""},
        BadScene{"UnknownField",
                 R"({"objects": [{"name": "a", "components": [{"type": "Probe", "idd": 1}]}]})",
                 "unknown field \"idd\" of Probe"},
        BadScene{"WrongFieldType",
                 R"({"objects": [{"name": "a", "components": [{"type": "Probe", "id": 3}]}]})",
                 "components[0](Probe).id: expected a text"},
        BadScene{
            "DanglingReference",
            R"({"objects": [{"name": "a", "components": [{"type": "Probe", "other": "ghost"}]}]})",
            "no object \"ghost\""},
        BadScene{"UnknownHandler", R"({"objects": [{"name": "a", "components": [{"type": "Probe"},
                 {"type": "Button", "onClick": [{"target": "a", "component": "Probe", "handler": "pong"}]}]}]})",
                 "unknown handler \"pong\" of Probe"},
        BadScene{"WrongArgument", R"({"objects": [{"name": "a", "components": [{"type": "Probe"},
                 {"type": "Button", "onClick": [{"target": "a", "component": "Probe", "handler": "ping", "arg": 3}]}]}]})",
                 "takes no argument, the binding gives an int"},
        BadScene{"RecordFieldType", R"({"objects": [{"name": "a", "components": [{"type": "Probe",
                 "items": [{"cost": 1}, {"cost": "9"}]}]}]})",
                 "components[0](Probe).items[1].cost: expected a whole number"},
        BadScene{"RecordUnknownField",
                 R"({"objects": [{"name": "a", "components": [{"type": "Probe",
                 "items": [{"costt": 1}]}]}]})",
                 "items[0]: unknown field \"costt\" of ProbeItem"},
        BadScene{"RecordNotAnObject", R"({"objects": [{"name": "a", "components": [{"type": "Probe",
                 "items": [3]}]}]})",
                 "items[0]: expected an object with the fields of ProbeItem"},
        BadScene{"RecordDanglingReference",
                 R"({"objects": [{"name": "a", "components": [{"type": "Probe",
                 "items": [{}, {"target": "ghost"}]}]}]})",
                 "items[1].target: no object \"ghost\""},
        BadScene{"BadLayer", R"({"objects": [{"name": "a", "layer": 40}]})", "\"layer\" must be"},
        BadScene{"MissingTemplate", R"({"objects": [{"template": "Ghost"}]})",
                 "template \"Ghost\""},
        BadScene{"NoName", R"({"objects": [{"tag": "x"}]})", "needs a \"name\""}),
    [](const auto& p) { return std::string(p.param.name); });

// No scene is loaded here, so the error must come from the engine's constructor, which reads these
// catalogues.
TEST(ContentFilesTest, BrokenCataloguesNameTheFile) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    } cases[] = {
        {"build.json", R"({"scenes": "one"})", "expected {\"scenes\""},
        {"build.json", R"({"scenes": [1]})", "scenes[0] must be a scene name"},
        {"audio.json", R"({"click": {}})", "clip \"click\" needs a \"duration\""},
        {"audio.json", R"({"click": {"duration": 1, "file": 3}})", "\"file\" must be a file name"},
    };
    eng::HeadlessDevice device;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // New content for each case, so a file broken by one case cannot spoil the next.
        testing_support::TestContent content({"one"});
        content.write(c.file, c.text);
        eng::EngineConfig cfg = content.config();
        std::string message;
        try {
            eng::Engine engine(cfg, device);
        } catch (const eng::LoadError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.file), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

// A file cut short or a number too large for a double (in any of the game's JSON files) is
// one error naming the file and the place, never a crash, and never an echo of what was
// read (a settings file holds credentials).
TEST(ContentFilesTest, BadJsonNamesTheFileLineAndColumnOnly) {
    // The place is the first character of the number, its sign included, or the point just past
    // the end of a text cut short: the first text has 23 characters and is reported at column 24.
    // A line break starts the columns again, so the number after one space on the second line is
    // at 2:2.
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
        const char* neverShown;
    } cases[] = {
        {"settings.json", "{\"ads.key\": \"KEY-7f3a9c", "settings.json:1:24: malformed JSON",
         "KEY-7f3a9c"},
        {"settings.json", "{\"a\":\n 1e400}", "settings.json:2:2: number out of range", "1e400"},
        {"build.json", R"({"scenes": ["one"], "n": 1e999})", "build.json:1:26: number out of range",
         "1e999"},
        {"audio.json", R"({"click": {"duration": -1e999}})", "audio.json:1:24: number out of range",
         "1e999"},
        {"scenes/one.json", R"({"objects": [{"name": "a", "position": [0, 1e999, 0]}]})",
         "one.json:1:44: number out of range", "1e999"},
        {"templates/T.json", R"({"object": {"name": "t", "scale": [1e999, 1, 1]}})",
         "T.json:1:36: number out of range", "1e999"},
    };
    eng::HeadlessDevice device;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing_support::TestContent content({"one"});
        // Written first so that the request for "T" below succeeds in principle; the one case that
        // breaks this template overwrites it with the next call.
        content.objectTemplate("T", R"({"object": {"name": "t"}})");
        content.write(c.file, c.text);
        std::string message;
        // The files are read at different moments: some when the engine is made, the scene on
        // loading and the template on request. Going through all the steps lets one loop cover
        // them, as the first bad file ends it.
        try {
            eng::Engine engine(content.config(), device);
            engine.log().setEchoToStderr(false);
            engine.loadFirstScene("one");
            engine.objectTemplate("T");
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_EQ(message.find(c.neverShown), std::string::npos) << message;
        // The message must stay on one line, even when the text that was read has line breaks in
        // it.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(StaticsTest, ResetBringsBackTheAppStartValues) {
    // Static because the registry keeps these addresses and is shared by the whole process;
    // ordinary locals would leave it with dangling pointers once the test returns.
    static int counter = 3;
    static float look = 4.0f;
    static std::string label = "x";
    eng::statics().add("Test.counter", &counter);
    eng::statics().add("Test.look", &look);
    eng::statics().add("Test.label", &label);
    EXPECT_EQ(eng::statics().set("Test.counter", "12"), "");
    EXPECT_EQ(eng::statics().set("Test.look", "0.5"), "");
    // Text that is not a number is refused and must leave the variable alone, which the check for
    // 12 below confirms. An unknown name is refused too.
    EXPECT_NE(eng::statics().set("Test.counter", "twelve"), "");
    EXPECT_NE(eng::statics().set("Test.none", "1"), "");
    EXPECT_EQ(counter, 12);
    // Goes back to the values the variables held when they were added, 3 and 4.0, and not to zero.
    eng::statics().resetAll();
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(look, 4.0f);
    EXPECT_EQ(eng::statics().dump()["Test.label"], "x");
}

}  // namespace

namespace {

// --- audio sources and animation players ------------------------------------------------

class SoundLog : public eng::AudioOutput {
public:
    // Calls in the order the engine made them, each with the object's name, so that one comparison
    // covers which sources were stopped and in what order.
    std::vector<std::string> calls;
    void play(const eng::AudioSource& s) override { calls.push_back("play " + name(s)); }
    void stop(const eng::AudioSource& s) override { calls.push_back("stop " + name(s)); }
    void setListenerVolume(float) override {}
    static std::string name(const eng::AudioSource& s) { return s.object().name(); }
};

TEST_F(EngineTest, ASourceStopsWithItsObjectUnlessItsClipMayFinish) {
    start({{"one", R"({"objects": [
      {"name": "plain", "components": [{"type": "AudioSource", "clip": "click"}]},
      {"name": "finishes", "components": [{"type": "AudioSource", "clip": "click", "finishWhenGone": true}]},
      {"name": "looping", "components": [{"type": "AudioSource", "clip": "click", "finishWhenGone": true, "loop": true}]},
      {"name": "hidden", "components": [{"type": "AudioSource", "clip": "click"}]}
    ]})"}});
    SoundLog sound;
    // The engine is given a plain pointer to a local, so the output must be taken away again
    // before the test ends: the engine is a fixture member and outlives it.
    engine->audio().setOutput(&sound);
    frames(1);
    for (const char* n : {"plain", "finishes", "looping", "hidden"})
        engine->find(n)->get<eng::AudioSource>()->play();
    // Drops the four play calls, leaving only the stops to compare.
    sound.calls.clear();
    // Deactivating stops the sound at once, while destroyed objects go at the end of the frame.
    // That is why "hidden" comes first in the list although it is last in the scene.
    engine->find("hidden")->setActive(false);
    for (const char* n : {"plain", "finishes", "looping"})
        engine->destroy(engine->find(n));
    frames(1);
    // A looping clip would never end, so it stops even when allowed to finish.
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"stop hidden", "stop plain", "stop looping"}));
    engine->audio().setOutput(nullptr);
}

TEST_F(EngineTest, AnAnimationPlayerKeepsTheClipPlayingOrFadedTo) {
    start({{"one", R"({"objects": [
      {"name": "body", "components": [{"type": "AnimationPlayer", "clips": ["idle", "walk"], "playOnStart": "idle"}]}
    ]})"}});
    frames(1);
    auto* anim = engine->find("body")->get<eng::AnimationPlayer>();
    EXPECT_EQ(anim->current(), "idle");
    // Asking for a clip that is not in the list returns false and leaves the current one playing.
    EXPECT_FALSE(anim->crossFade("run", 0.2f)) << "a clip the object lacks";
    EXPECT_EQ(anim->current(), "idle");
    frames(3);
    EXPECT_TRUE(anim->crossFade("walk", 0.2f));
    const double began = anim->startedAt();
    EXPECT_FLOAT_EQ(anim->fadeSeconds(), 0.2f);
    // Lets game time move on, so a restart by the second request would show up as a different
    // start time.
    frames(3);
    EXPECT_TRUE(anim->crossFade("walk", 0.2f));
    EXPECT_EQ(anim->startedAt(), began) << "asking again lets the clip run on";
    nlohmann::json entry;
    anim->dumpState(entry);
    EXPECT_EQ(entry["animation"], "walk");
}

// The dump shows an image's colour as the scene wrote it, with the alpha it defaults to.
TEST(WidgetDump, ImagesShowTheirColour) {
    // An image can be filled in and dumped by itself, without an engine or an object to hold it.
    eng::Image image;
    // These values are exact in binary, so they would compare equal even if the dump simply
    // widened each float to a double.
    image.color = {0.25f, 0.5f, 1, 0.75f};
    nlohmann::json entry;
    image.dumpState(entry);
    EXPECT_EQ(entry["color"], nlohmann::json::parse("[0.25, 0.5, 1.0, 0.75]"));
    image.color = eng::Color{0.1f, 0.2f, 0.3f, 1};
    image.dumpState(entry);
    // 0.1f widened to a double is about 0.1000000015, which is not equal to the parsed 0.1. The
    // dump therefore has to write the short decimal form of each channel.
    EXPECT_EQ(entry["color"], nlohmann::json::parse("[0.1, 0.2, 0.3, 1.0]"));
}
}  // namespace
