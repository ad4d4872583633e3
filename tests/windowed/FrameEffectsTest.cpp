// What the window shows in answer to the game, frame by frame, on an engine with the headless
// device: the shot, the reload and the switch of the weapon in view, creatures that walk and
// die, the player bitten and dead, HUD pieces that belong to a dialog, score popups.
#include <gtest/gtest.h>

#include <set>

#include "FrameEffects.h"
#include "Mat4.h"
#include "SceneAdapter.h"
#include "SimpleModels.h"
#include "eng/Camera.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Physics.h"
#include "eng/Widgets.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/Kits.h"
#include "eng/kits/PlayerWeapon.h"
#include "eng/kits/ScorePopup.h"

using namespace eng;
using namespace eng::windowed;

namespace {

// One frame at 60 per second. Tests divide a duration by this to get a frame count, so half a
// second is 30 frames.
constexpr double kFrame = 1.0 / 60;

// Builds a player with a camera at eye height and two weapons under the camera, the rifle being
// the active one. A test changes game state, calls step() so the effects observe the change, then
// inspects the draw lists from frame(). The effects object lives through the whole test, so what
// it observed in earlier frames carries over.
class FrameEffectsTest : public ::testing::Test {
protected:
    FrameEffectsTest() {
        // The component types have to be registered before the objects below are built, because
        // add() creates components by type name.
        registerPhysicsComponents(engine.registry());
        kits::registerKits(engine.registry());
        // Takes no engine, so popups left by an earlier test in the same process are dropped
        // before this one starts.
        kits::clearScorePopups();
        SceneObject& p = object("Player");
        p.setTag("Player");
        player = &add<kits::FirstPersonPlayer>(p, "FirstPersonPlayer");
        SceneObject& cam = object("Main Camera", &p);
        cam.setLocalPosition({0, 1.6f, 0});
        add<Camera>(cam, "Camera");
        player->camera = &cam;
        SceneObject& r = object("AK47", &cam);
        r.setLocalPosition({0.3f, -0.3f, 0.6f});
        rifle = &add<kits::PlayerWeapon>(r, "PlayerWeapon");
        SceneObject& q = object("M1911", &cam);
        pistol = &add<kits::PlayerWeapon>(q, "PlayerWeapon");
        pistol->slot = 2;
        // With the pistol off, the rifle is the weapon in view until a test selects the other
        // slot.
        q.setActive(false);
    }
    SceneObject& object(const std::string& name, SceneObject* parent = nullptr) {
        return engine.scene().createObject(name, parent);
    }
    // Creates the component from its registered name and casts it to T, so the name and the
    // template argument must agree.
    template <class T>
    T& add(SceneObject& o, const std::string& type) {
        auto* c = dynamic_cast<T*>(o.addByTypeName(type));
        EXPECT_NE(c, nullptr) << type;
        return *c;
    }
    kits::CreatureAI& creature(const std::string& name, Vec3 at) {
        SceneObject& o = object(name);
        // Placed before the AI is added, so the creature starts from this spot and not from the
        // origin.
        o.setPosition(at);
        return add<kits::CreatureAI>(o, "CreatureAI");
    }
    // The engine goes first so that the effects see the state the frame ended in. They observe
    // after every single frame, which lets them catch changes that last one frame, such as a shot.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.runFrame();
            effects.observe(engine, kFrame);
        }
    }
    // The view state goes into the build, where it can move the weapon and camera, and the effects
    // then add their own draws to the result. No engine frame runs here, so it can be called
    // repeatedly between steps.
    RenderFrame frame() {
        RenderFrame f = SceneAdapter::build(engine, 1280, 720, &effects.view());
        effects.addTo(f);
        return f;
    }
    // Counts unlit meshes, either those drawn in front of the world or those within it. The
    // condition adds 1 when it holds and 0 otherwise.
    static int glowing(const RenderFrame& f, bool inFront) {
        int n = 0;
        for (const MeshDraw& m : f.meshes)
            n += m.unlit && m.inFront == inFront;
        return n;
    }
    // The weapon in view is the model drawn in front of the world. The pointer leads into the
    // given frame, which must outlive its use.
    static const MeshDraw* weapon(const RenderFrame& f) {
        for (const MeshDraw& m : f.meshes)
            if (m.inFront && m.kind == Primitive::Model) return &m;
        return nullptr;
    }

    HeadlessDevice device;
    Engine engine{EngineConfig{}, device};
    FrameEffects effects{nullptr, ""};
    kits::FirstPersonPlayer* player = nullptr;
    kits::PlayerWeapon *rifle = nullptr, *pistol = nullptr;
};

}  // namespace

TEST(ViewModels, EachWeaponByNameHasItsOwnLookAndAnyOtherAPlainOne) {
    HeadlessDevice device;
    Engine engine{EngineConfig{}, device};
    const std::pair<const char*, const char*> cases[] = {
        {"AK47", "rifle"},
        {"Rifle", "rifle"},
        {"M1911", "pistol"},
        {"Pistol", "pistol"},
        {"Knife", "knife"},
        {"Frag Grenade", "grenade"},
        {"RocketLauncher", "rocket_launcher"},
        {"Chainsaw", "chainsaw"},
        {"Shotgun", "shotgun"},
        {"Thumper", "thumper"},
        {"Revolver", "revolver"},
        {"Shotgun(Clone)", "shotgun"},
        {"Crossbow", "weapon"},
        {"rifle", "weapon"},
    };
    // The fourteen names repeat four looks: rifle, pistol, shotgun and the plain weapon. The set
    // therefore ends with ten. The lower-case "rifle" gets the plain look because names match by
    // case, while a "(Clone)" ending does not matter.
    std::set<std::string> looks;
    for (const auto& [name, model] : cases) {
        SceneObject& o = engine.scene().createObject(name);
        EXPECT_EQ(SceneAdapter::viewModelOf(o), model) << name;
        EXPECT_NE(SimpleModels::find(model), nullptr) << model;
        looks.insert(model);
    }
    EXPECT_EQ(looks.size(), 10u) << "ten different looks";
}

TEST_F(FrameEffectsTest, AShotFlashesKicksMarksTheHitAndSettles) {
    step();
    RenderFrame before = frame();
    ASSERT_NE(weapon(before), nullptr);
    EXPECT_EQ(weapon(before)->model, "rifle");
    EXPECT_EQ(glowing(before, true), 0);

    kits::CreatureAI& beast = creature("Beast", {0, 0, 40});
    // Lets the effects observe the beast unhurt for one frame before the damage arrives.
    step();
    rifle->setTriggerHeld(true);
    beast.takeDamage(10);  // the shot's hit, in the same frame
    step();
    // Released after one frame, so that exactly one shot is expected.
    rifle->setTriggerHeld(false);
    ASSERT_EQ(rifle->shotsFired(), 1u);
    RenderFrame shot = frame();
    EXPECT_GE(glowing(shot, true), 1) << "the muzzle flash, over the world";
    EXPECT_GE(glowing(shot, false), 1) << "the tracer and the spark in the world";
    EXPECT_GT(shot.effects.hitMarker, 0.5f);
    EXPECT_LT(effects.view().weaponOffset.z, -0.02f) << "kicked back";
    EXPECT_GT(effects.view().weaponPitch, 2) << "muzzle up";

    // Half a second is enough for the flash, tracer, spark, hit marker and kick to be over.
    step(30);
    RenderFrame later = frame();
    EXPECT_EQ(glowing(later, true) + glowing(later, false), 0);
    EXPECT_EQ(later.effects.hitMarker, 0);
    EXPECT_NEAR(effects.view().weaponOffset.z, 0, 1e-4f);
    EXPECT_NEAR(effects.view().weaponPitch, 0, 1e-3f);
}

TEST_F(FrameEffectsTest, ReloadDipsTheWeaponAndASwitchLowersTheOldOneAndRaisesTheNew) {
    step();
    rifle->cartridges = 5;
    rifle->reload();
    // The cast cuts the count down to whole frames, so this stops at, or just short of, the middle
    // of the reload.
    step(static_cast<int>(rifle->reloadTime / 2 / kFrame));
    EXPECT_TRUE(rifle->reloading());
    EXPECT_LT(effects.view().weaponOffset.y, -0.15f) << "down at half the reload";
    // Each half can lose part of a frame to the cast. The five extra frames make sure the reload
    // has ended and the weapon is level again.
    step(static_cast<int>(rifle->reloadTime / 2 / kFrame) + 5);
    EXPECT_FALSE(rifle->reloading());
    EXPECT_NEAR(effects.view().weaponOffset.y, 0, 1e-3f) << "back up";

    pistol->select();
    step(3);
    RenderFrame going = frame();
    ASSERT_NE(weapon(going), nullptr);
    EXPECT_EQ(weapon(going)->model, "rifle") << "the old one goes down first";
    EXPECT_LT(effects.view().weaponOffset.y, -0.02f);
    // Together with the three frames already run, this passes the middle of the switch even after
    // the cast rounds down, and the middle is where the model changes.
    step(static_cast<int>(FrameEffects::kSwitchSeconds * 0.5 / kFrame));
    EXPECT_EQ(weapon(frame())->model, "pistol") << "then the new one comes up";
    step(static_cast<int>(FrameEffects::kSwitchSeconds / kFrame));
    EXPECT_NEAR(effects.view().weaponOffset.y, 0, 1e-3f);
}

TEST_F(FrameEffectsTest, WalkersMoveTheirLegsAndTheDeadFallOverAndFade) {
    kits::CreatureAI& walker = creature("Walker", {0, 0, 60});  // out of sight: it wanders
    kits::CreatureAI& biter = creature("Biter", {0, 0, 1});     // in reach: it stands and bites
    step(2);
    // Finds a creature's body by model and nearness. The two creatures stand about 59 units apart,
    // so a radius of 1.5 cannot mix them up, yet it leaves room for a body that topples or sinks
    // away from its object's position.
    auto body = [&](const RenderFrame& f, const kits::CreatureAI& c) -> const MeshDraw* {
        for (const MeshDraw& m : f.meshes)
            if (m.model == "ground_creature" && distance(m.position, c.object().position()) < 1.5f)
                return &m;
        return nullptr;
    };
    RenderFrame f = frame();
    ASSERT_NE(body(f, walker), nullptr);
    ASSERT_NE(body(f, biter), nullptr);
    EXPECT_NE(body(f, walker)->motion, 0) << "legs walk";
    EXPECT_EQ(body(f, biter)->motion, 0) << "stands still";

    walker.takeDamage(1000);
    step(40);  // two thirds of a second dead
    f = frame();
    ASSERT_NE(body(f, walker), nullptr);
    // The up vector's y is 1 when upright and 0 when lying flat. Below 0.3 means tilted by more
    // than about 72 degrees.
    EXPECT_LT(body(f, walker)->rotation.up().y, 0.3f) << "on its side";
    EXPECT_GT(body(f, walker)->colour.a, 0.8f);
    // Now 110 frames, about 1.8 seconds, after death: late enough to be mostly faded, but before
    // the object is removed.
    step(70);
    f = frame();
    ASSERT_NE(body(f, walker), nullptr) << "still there before its removal";
    EXPECT_LT(body(f, walker)->colour.a, 0.3f) << "faded";
    EXPECT_LT(body(f, walker)->position.y, walker.object().position().y - 0.1f) << "sinking";
}

TEST_F(FrameEffectsTest, ABiteReddensTheEdgesMoreForMoreDamageAndTowardsTheBiter) {
    float hurt[2] = {};
    step();
    for (int i = 0; i < 2; ++i) {
        kits::CreatureAI& biter = creature("Biter" + std::to_string(i), {1.2f, 0, 0});  // right
        // Set before the first step, so the first bite already deals this amount. The two rounds
        // differ in damage alone, 5 against 30.
        biter.attackDamage = i == 0 ? 5 : 30;
        // Refilled so that both bites start from the same health.
        player->hitPoints = 100;
        step();
        RenderFrame f = frame();
        hurt[i] = f.effects.hurt;
        EXPECT_TRUE(f.effects.hurtFromSide);
        EXPECT_NEAR(f.effects.hurtFromDeg, 90, 5) << "from the right";
        // Switched off so that it cannot bite again while the red fades during the next second.
        biter.object().setActive(false);
        step(60);
        EXPECT_EQ(frame().effects.hurt, 0) << "gone after a moment";
    }
    EXPECT_GT(hurt[0], 0);
    EXPECT_GT(hurt[1], hurt[0] + 0.2f);
}

TEST_F(FrameEffectsTest, AtDeathTheViewDropsAndTheDialogFadesIn) {
    SceneObject& canvas = object("Canvas");
    SceneObject& dialog = object("Dialog_Over", &canvas);
    add<ScreenRect>(dialog, "ScreenRect");
    Image& face = add<Image>(dialog, "Image");
    SceneObject& again = object("Restart", &dialog);
    add<ScreenRect>(again, "ScreenRect");
    add<Button>(again, "Button");
    dialog.setActive(false);
    step();
    // Read while the player is alive, as the height that the drop is measured from.
    const float eye = frame().camera.position.y;

    player->takeDamage(1000, nullptr, true);
    step(static_cast<int>(FrameEffects::kDropSeconds / kFrame) + 2);
    RenderFrame f = frame();
    EXPECT_LT(f.camera.position.y, eye - 0.9f) << "the view dropped";
    dialog.setActive(true);
    step();
    // Returns the drawn alpha of the dialog's image, or -1 when it is not drawn. No real alpha is
    // negative, so a missing image cannot pass the final check for full strength.
    auto alphaOf = [&](const RenderFrame& fr) {
        for (const WidgetDraw& w : fr.widgets)
            if (w.id == SceneAdapter::widgetId(face)) return w.colour.a;
        return -1.0f;
    };
    // The fade scales the image's own alpha, so the limit is relative to it: an image with alpha 1
    // must be drawn at about 0.2 or less after one frame.
    EXPECT_LT(alphaOf(frame()), 0.2f * face.color.a + 1e-3f) << "fading in";
    step(static_cast<int>(FrameEffects::kDialogFadeSeconds / kFrame) + 2);
    EXPECT_NEAR(alphaOf(frame()), face.color.a, 1e-3f);
}

// The cleared dialog's stars are a HUD text of their own that the game shows with the dialog
// and leaves on; they go when the dialog goes, and come back with it.
TEST_F(FrameEffectsTest, HudPiecesThatCameWithADialogGoWithIt) {
    SceneObject& canvas = object("Canvas");
    SceneObject& dialog = object("Dialog_Cleared", &canvas);
    add<ScreenRect>(dialog, "ScreenRect");
    add<Image>(dialog, "Image");
    SceneObject& next = object("Next", &dialog);
    add<ScreenRect>(next, "ScreenRect");
    add<Button>(next, "Button");
    // A sibling of the dialog, not its child, so switching the dialog off leaves this object
    // active. The level label below is placed the same way.
    SceneObject& stars = object("ClearedStars", &canvas);
    add<ScreenRect>(stars, "ScreenRect");
    Text& text = add<Text>(stars, "Text");
    text.text = "***";
    SceneObject& level = object("Level_no", &canvas);
    add<ScreenRect>(level, "ScreenRect");
    Text& label = add<Text>(level, "Text");
    label.text = "LEVEL 1";
    dialog.setActive(false);
    stars.setActive(false);
    step();
    // Builds a new frame on each call, so the answer reflects the latest step.
    auto drawn = [&](const Text& t) {
        RenderFrame f = frame();
        for (const WidgetDraw& w : f.widgets)
            if (w.id == SceneAdapter::widgetId(t)) return true;
        return false;
    };
    // The dialog and the stars go on between the same two observed frames, while the label was on
    // before. That timing is what sets the stars apart from the rest of the HUD.
    dialog.setActive(true);
    stars.setActive(true);
    step();
    EXPECT_TRUE(drawn(text));
    // The stars object is deliberately left active here, so their absence from the frame has to
    // come from the effects.
    dialog.setActive(false);
    step();
    EXPECT_FALSE(drawn(text)) << "gone with the dialog though the game left it on";
    EXPECT_TRUE(drawn(label)) << "the rest of the HUD stays";
    dialog.setActive(true);
    step();
    EXPECT_TRUE(drawn(text)) << "back with its dialog";
}

TEST_F(FrameEffectsTest, ScorePopupsRiseFromWhereTheyWereEarnedAndFade) {
    step();
    const Vec3 at{3, 0, 12};
    kits::showScorePopup(engine, "30 coins", at);
    kits::showScorePopup(engine, "bonus");
    step();
    auto find = [](const RenderFrame& f, const std::string& text) -> const WidgetDraw* {
        for (const WidgetDraw& w : f.widgets)
            if (w.text == text) return &w;
        return nullptr;
    };
    RenderFrame f = frame();
    const WidgetDraw* placed = find(f, "30 coins");
    ASSERT_NE(placed, nullptr);
    // Projects the world point with the drawn frame's own camera and the size that frame() builds
    // for. The comparison with the popup's pixel offset holds only if both sizes agree.
    auto onScreen = projectToScreen(f.camera, at, 1280, 720);
    ASSERT_TRUE(onScreen);
    EXPECT_NEAR(placed->offset.x, onScreen->x, 2) << "over the place it was earned";
    EXPECT_LT(placed->offset.y, onScreen->y) << "above it";
    // Copied out because the pointer leads into f, which is overwritten below.
    const float firstY = placed->offset.y;
    ASSERT_NE(find(f, "bonus"), nullptr);
    EXPECT_EQ(find(f, "bonus")->anchor.x, 0.5f) << "an unplaced one in the middle";
    EXPECT_EQ(find(f, "bonus")->offset.x, 0);

    // Three quarters of a second on, the popup must still be drawn, at least ten pixels higher and
    // partly transparent. The 60 frames after that bring it to about 1.8 seconds, past its end.
    step(45);
    f = frame();
    ASSERT_NE(find(f, "30 coins"), nullptr);
    EXPECT_LT(find(f, "30 coins")->offset.y, firstY - 10) << "risen";
    EXPECT_LT(find(f, "30 coins")->colour.a, 1);
    step(60);
    EXPECT_EQ(find(frame(), "30 coins"), nullptr) << "gone after its time";
}
