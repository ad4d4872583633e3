// What the windowed device makes of a scene: the view, shapes, creatures, the rifle, the HUD
// widgets and the routing of the player's widget actions, on an engine with the headless
// device (no window needed).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "SceneAdapter.h"
#include "SimpleModels.h"
#include "WidgetLayer.h"
#include "eng/Camera.h"
#include "eng/Collider.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Physics.h"
#include "eng/Renderable.h"
#include "eng/UiAnimation.h"
#include "eng/Widgets.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/EffectFlash.h"
#include "eng/kits/Kits.h"
#include "eng/kits/PlayerWeapon.h"
#include "eng/kits/ScorePopup.h"

using namespace eng;
using namespace eng::windowed;

namespace {

class SceneAdapterTest : public ::testing::Test {
protected:
    SceneAdapterTest() {
        registerPhysicsComponents(engine.registry());
        kits::registerKits(engine.registry());
    }
    SceneObject& object(const std::string& name, SceneObject* parent = nullptr) {
        return engine.scene().createObject(name, parent);
    }
    template <class T>
    T& add(SceneObject& o, const std::string& type) {
        auto* c = dynamic_cast<T*>(o.addByTypeName(type));
        EXPECT_NE(c, nullptr) << type;
        return *c;
    }
    const MeshDraw* mesh(const RenderFrame& f, Vec3 at) {
        for (const MeshDraw& m : f.meshes)
            if (distance(m.position, at) < 1e-3f) return &m;
        return nullptr;
    }
    const WidgetDraw* widget(const RenderFrame& f, const Component& c) {
        for (const WidgetDraw& w : f.widgets)
            if (w.id == SceneAdapter::widgetId(c)) return &w;
        return nullptr;
    }

    HeadlessDevice device;
    Engine engine{EngineConfig{}, device};
};

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(SceneAdapterTest, ViewComesFromTheMainCameraAndItsBodyIsNotDrawn) {
    SceneObject& player = object("Player");
    player.setTag("Player");
    player.setPosition({4, 0, 2});
    add<CapsuleCollider>(player, "CapsuleCollider");
    SceneObject& cam = object("Main Camera", &player);
    cam.setLocalPosition({0, 1.6f, 0});
    cam.setLocalRotation(Quat::fromYawPitchRoll(90, 0));
    add<Camera>(cam, "Camera").fieldOfView = 48;
    SceneObject& rifle = object("Rifle", &cam);
    rifle.setLocalPosition({0.3f, -0.3f, 0.6f});
    add<kits::PlayerWeapon>(rifle, "PlayerWeapon");
    add<Renderable>(rifle, "Renderable");  // stands in for the model; not drawn as well

    RenderFrame f = SceneAdapter::build(engine, 1280, 720);
    expectNear(f.camera.position, {4, 1.6f, 2});
    EXPECT_NEAR(f.camera.rotation.yaw(), 90, 1e-3f);
    EXPECT_EQ(f.camera.verticalFovDeg, 48);
    ASSERT_EQ(f.meshes.size(), 1u);  // the rifle only: no capsule around the camera
    EXPECT_EQ(f.meshes[0].model, "rifle");
    expectNear(f.meshes[0].position, rifle.position());
    EXPECT_TRUE(f.meshes[0].inFront) << "nothing in the world may cut into the weapon";
    EXPECT_TRUE(f.crosshair);

    // An unarmed player shows no rifle; without a Player object there is no crosshair.
    rifle.get<kits::PlayerWeapon>()->haveWeapon = false;
    player.setTag("Untagged");
    f = SceneAdapter::build(engine, 1280, 720);
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_EQ(f.meshes[0].kind, Primitive::Box);  // the weapon's own Renderable now
    EXPECT_FALSE(f.meshes[0].inFront);
    EXPECT_FALSE(f.crosshair);
}

TEST_F(SceneAdapterTest, ShapesModelsCollidersAndCreatures) {
    SceneObject& parent = object("Parent");
    parent.setLocalScale({2, 2, 2});
    SceneObject& ball = object("Ball", &parent);
    ball.setPosition({0, 5, 0});
    auto& r = add<Renderable>(ball, "Renderable");
    r.mesh = "sphere";
    r.size = {1, 3, 1};
    r.offset = {0, 1, 0};
    r.color = {1, 0, 0, 1};
    SceneObject& tree = object("Tree");
    tree.setPosition({10, 0, 0});
    add<Renderable>(tree, "Renderable").mesh = "tree";
    SceneObject& wall = object("Wall");
    wall.setPosition({-10, 1, 0});
    add<BoxCollider>(wall, "BoxCollider").size = {4, 2, 1};
    SceneObject& zone = object("Zone");
    zone.setPosition({-20, 0, 0});
    add<BoxCollider>(zone, "BoxCollider").isTrigger = true;
    SceneObject& hidden = object("Hidden");
    hidden.setPosition({30, 0, 0});
    add<Renderable>(hidden, "Renderable");
    hidden.setActive(false);
    SceneObject& bat = object("Bat");
    bat.setPosition({0, 6, 20});
    auto& flyer = add<kits::CreatureAI>(bat, "CreatureAI");
    flyer.flying = true;
    flyer.hitPoints = 25;
    flyer.maxHitPoints = 100;
    SceneObject& ogre = object("Ogre");
    ogre.setPosition({5, 0, 20});
    add<kits::CreatureAI>(ogre, "CreatureAI");
    add<CapsuleCollider>(ogre, "CapsuleCollider").height = 1.8f;
    // The creature's own bar image is the world's, drawn above it, not a HUD widget.
    SceneObject& ogreBar = object("HealthBar");
    ogreBar.setParent(&ogre);
    add<Image>(ogreBar, "Image");

    RenderFrame f = SceneAdapter::build(engine, 1280, 720);
    EXPECT_TRUE(f.widgets.empty());
    const MeshDraw* m = mesh(f, {0, 7, 0});  // the offset is scaled with the object
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, Primitive::Sphere);
    expectNear(m->scale, {2, 6, 2});
    EXPECT_EQ(m->colour.g, 0);
    ASSERT_NE(mesh(f, {10, 0, 0}), nullptr);
    EXPECT_EQ(mesh(f, {10, 0, 0})->kind, Primitive::Model);
    EXPECT_EQ(mesh(f, {10, 0, 0})->model, "tree");
    ASSERT_NE(mesh(f, {-10, 1, 0}), nullptr);
    expectNear(mesh(f, {-10, 1, 0})->scale, {4, 2, 1});
    EXPECT_EQ(mesh(f, {-20, 0, 0}), nullptr) << "trigger volumes are invisible";
    EXPECT_EQ(mesh(f, {30, 0, 0}), nullptr) << "inactive objects are not drawn";
    ASSERT_NE(mesh(f, {0, 6, 20}), nullptr);
    EXPECT_EQ(mesh(f, {0, 6, 20})->model, "flying_creature");
    ASSERT_NE(mesh(f, {5, 0, 20}), nullptr);
    EXPECT_EQ(mesh(f, {5, 0, 20})->model, "ground_creature");
    ASSERT_EQ(f.bars.size(), 2u);
    EXPECT_FLOAT_EQ(f.bars[0].fill, 0.25f);
    EXPECT_GT(f.bars[0].position.y, 6);
    EXPECT_FLOAT_EQ(f.bars[1].fill, 1);
    EXPECT_GT(f.bars[1].position.y, 0.9f) << "above the top of its capsule";
}

TEST_F(SceneAdapterTest, WidgetsLandAtTheirScreenRectsOrInAColumn) {
    SceneObject& canvas = object("Canvas");
    SceneObject& title = object("Title", &canvas);
    auto& rect = add<ScreenRect>(title, "ScreenRect");
    rect.anchorX = 0.5f;
    rect.anchorY = 0.1f;
    rect.x = 20;
    rect.width = 300;
    rect.height = 40;
    auto& text = add<Text>(title, "Text");
    text.text = "LEVEL 3";
    SceneObject& wide = object("Wide", &canvas);
    add<ScreenRect>(wide, "ScreenRect").relativeWidth = 0.5f;
    auto& bar = add<Image>(wide, "Image");
    bar.filled = true;
    bar.fillAmount = 0.4f;
    SceneObject& loose = object("Loose", &canvas);
    auto& first = add<Text>(loose, "Text");
    auto& second = add<Button>(loose, "Button");
    SceneObject& panel = object("Panel", &canvas);
    auto& group = add<CanvasGroup>(panel, "CanvasGroup");
    group.interactable = false;
    group.alpha = 0.5f;
    SceneObject& locked = object("Locked", &panel);
    add<ScreenRect>(locked, "ScreenRect");
    auto& lockedButton = add<Button>(locked, "Button");

    // On a window twice the reference size the layer scales offsets and fixed sizes by 2.
    RenderFrame f = SceneAdapter::build(engine, 2560, 1440);
    EXPECT_EQ(f.uiScale, 2);
    const WidgetDraw* t = widget(f, text);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "LEVEL 3");
    Rect r = WidgetLayer::resolve(*t, 2560, 1440, f.uiScale);
    EXPECT_FLOAT_EQ(r.x + r.w / 2, 1280 + 40);
    EXPECT_FLOAT_EQ(r.y + r.h / 2, 144);
    EXPECT_FLOAT_EQ(r.w, 600);
    const WidgetDraw* b = widget(f, bar);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(WidgetLayer::resolve(*b, 2560, 1440, f.uiScale).w, 1280);
    EXPECT_FLOAT_EQ(b->fill, 0.4f);

    const WidgetDraw* w1 = widget(f, first);
    const WidgetDraw* w2 = widget(f, second);
    ASSERT_TRUE(w1 && w2);
    EXPECT_EQ(w1->anchor.x, 0);
    EXPECT_EQ(w1->anchor.y, 0);
    EXPECT_GT(w2->offset.y, w1->offset.y + w1->size.y - 1) << "stacked, not on top of each other";

    const WidgetDraw* l = widget(f, lockedButton);
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->interactable);
    EXPECT_FLOAT_EQ(l->colour.a, 0.5f);

    panel.setActive(false);
    f = SceneAdapter::build(engine, 1280, 720);
    EXPECT_EQ(widget(f, lockedButton), nullptr);
}

TEST_F(SceneAdapterTest, PlayerActionsReachTheirWidgetsAndStaleIdsAreIgnored) {
    SceneObject& o = object("Options");
    auto& toggle = add<Toggle>(o, "Toggle");
    auto& slider = add<Slider>(o, "Slider");
    slider.maxValue = 10;

    FrameInput in;
    in.togglesFlipped = {{SceneAdapter::widgetId(toggle), true}};
    in.slidersChanged = {{SceneAdapter::widgetId(slider), 7.5f}};
    SceneAdapter::apply(engine, in);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);

    // A flip to the state the toggle already has (two reports of one tap) changes nothing.
    in.slidersChanged.clear();
    SceneAdapter::apply(engine, in);
    EXPECT_TRUE(toggle.isOn());

    for (const char* id : {"", "7", ":", "x:1", "1:x", "99999:0", "1:99"})
        EXPECT_EQ(SceneAdapter::findWidget(engine.scene(), id), nullptr) << id;
    in = {};
    in.buttonsClicked = {"99999:0", "garbage"};
    in.togglesFlipped = {{std::to_string(o.id()) + ":1", false}};  // that's the slider
    SceneAdapter::apply(engine, in);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(SceneAdapter::findWidget(engine.scene(), SceneAdapter::widgetId(slider)), &slider);
}

// A capsule's size, like its collider's height, is its full height; the built-in capsule is
// 2 units tall, so a Renderable capsule and a collider-only one of the same body draw alike.
TEST_F(SceneAdapterTest, CapsulesAreDrawnAtTheirColliderSize) {
    SceneObject& drawn = object("Drawn");
    auto& r = add<Renderable>(drawn, "Renderable");
    r.mesh = "capsule";
    r.size = {0.8f, 1.8f, 0.8f};
    r.offset = {0, 0.9f, 0};
    SceneObject& bare = object("Bare");
    bare.setPosition({10, 0, 0});
    auto& c = add<CapsuleCollider>(bare, "CapsuleCollider");
    c.radius = 0.4f;
    c.height = 1.8f;
    c.center = {0, 0.9f, 0};

    RenderFrame f = SceneAdapter::build(engine, 1280, 720);
    const MeshDraw* a = mesh(f, {0, 0.9f, 0});
    const MeshDraw* b = mesh(f, {10, 0.9f, 0});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->kind, Primitive::Capsule);
    expectNear(a->scale, {0.8f, 0.9f, 0.8f});
    expectNear(b->scale, a->scale);
    // The top of the body is where the collider's is, not twice as high.
    EXPECT_NEAR(a->position.y + a->scale.y, 1.8f, 1e-4f);
}

// The game's creature templates as the level spawns them: each on the model of its kind, its
// health bar just above that body in the colour the template gives it.
TEST_F(SceneAdapterTest, CreatureTemplatesShowTheirModelsWithBarsAboveThem) {
    struct Case {
        const char* name;
        const char* model;
    };
    const Case cases[] = {{"LowPoly", "ground_creature"},
                          {"Ogre", "ground_creature"},
                          {"Spider", "ground_creature"},
                          {"redmob", "flying_creature"}};
    std::vector<MeshDraw> bodies;
    float x = 0;
    for (const Case& c : cases) {
        SceneObject* o = engine.instantiate(engine.objectTemplate(c.name), {x, 0, 20}, {});
        ASSERT_NE(o, nullptr) << c.name;
        const auto* creature = o->get<kits::CreatureAI>();
        ASSERT_TRUE(creature && creature->healthBar) << c.name;
        RenderFrame f = SceneAdapter::build(engine, 1280, 720);
        const MeshDraw* body = nullptr;
        for (const MeshDraw& m : f.meshes)
            if (std::abs(m.position.x - x) < 1e-3f) body = &m;
        ASSERT_NE(body, nullptr) << c.name;
        EXPECT_EQ(body->model, c.model) << c.name;
        bodies.push_back(*body);
        ASSERT_EQ(f.bars.size(), bodies.size()) << c.name;
        const HealthBar& bar = f.bars.back();
        const SimpleModel* model = SimpleModels::find(c.model);
        // The creature models are boxes and spheres: each part reaches half its size up.
        float top = 0;
        for (const ModelPart& p : model->parts)
            top = std::max(top, p.offset.y + p.scale.y / 2);
        top = body->position.y + top * body->scale.y;
        EXPECT_GT(bar.position.y, top + 0.1f) << c.name << ": the bar clears the body";
        EXPECT_LT(bar.position.y, top + 0.5f) << c.name << ": and hovers just above it";
        const Color& want = creature->healthBar->color;
        EXPECT_FLOAT_EQ(bar.fillColour.r, want.r) << c.name;
        EXPECT_FLOAT_EQ(bar.fillColour.g, want.g) << c.name;
        EXPECT_FLOAT_EQ(bar.fillColour.b, want.b) << c.name;
        EXPECT_LT(bar.backColour.r + bar.backColour.g + bar.backColour.b, 0.5f) << c.name;
        x += 5;
    }
    // The three ground creatures differ in colour or size, and the flyer's body stands out
    // from the red of a health bar.
    auto differ = [](const MeshDraw& a, const MeshDraw& b) {
        float dc = std::abs(a.colour.r - b.colour.r) + std::abs(a.colour.g - b.colour.g) +
                   std::abs(a.colour.b - b.colour.b);
        return dc > 0.3f || std::abs(a.scale.y - b.scale.y) > 0.3f;
    };
    EXPECT_TRUE(differ(bodies[0], bodies[1]));
    EXPECT_TRUE(differ(bodies[0], bodies[2]));
    EXPECT_TRUE(differ(bodies[1], bodies[2]));
    const Colour& flyer = bodies[3].colour;
    EXPECT_GT(flyer.b, flyer.r * 0.8f) << "not a red body under a red bar";
}

// A picture that is also a button shows as the button's face, and stays one widget that clicks.
TEST_F(SceneAdapterTest, ImageWithAButtonIsTheButtonsFace) {
    SceneObject& promo = object("PromoButton");
    add<ScreenRect>(promo, "ScreenRect");
    auto& picture = add<Image>(promo, "Image");
    picture.color = {0.9f, 0.6f, 0.1f, 1};
    auto& button = add<Button>(promo, "Button");
    RenderFrame f = SceneAdapter::build(engine, 1280, 720);
    ASSERT_EQ(f.widgets.size(), 1u);
    EXPECT_EQ(f.widgets[0].kind, WidgetKind::Button);
    EXPECT_EQ(f.widgets[0].id, SceneAdapter::widgetId(button));
    EXPECT_FLOAT_EQ(f.widgets[0].backColour.r, 0.9f);
    EXPECT_FLOAT_EQ(f.widgets[0].backColour.g, 0.6f);
    EXPECT_FLOAT_EQ(f.widgets[0].backColour.b, 0.1f);
}

// A level's HUD with a panel of buttons: while it is up the cursor is free and no crosshair
// shows, neither the device's nor the HUD's own.
TEST_F(SceneAdapterTest, CrosshairsHideWhileAPanelIsUp) {
    SceneObject& player = object("Player");
    player.setTag("Player");
    SceneObject& canvas = object("Canvas");
    SceneObject& panel = object("PausePanel", &canvas);
    add<ScreenRect>(panel, "ScreenRect");
    add<Image>(panel, "Image");
    SceneObject& resume = object("Resume", &panel);
    add<ScreenRect>(resume, "ScreenRect");
    add<Button>(resume, "Button");
    panel.setActive(false);

    // Without a crosshair of its own the level gets the device's.
    RenderFrame f = SceneAdapter::build(engine, 1280, 720);
    EXPECT_FALSE(SceneAdapter::panelShown(engine));
    EXPECT_TRUE(f.crosshair);
    panel.setActive(true);
    EXPECT_TRUE(SceneAdapter::panelShown(engine));
    EXPECT_FALSE(SceneAdapter::build(engine, 1280, 720).crosshair);

    SceneObject& cross = object("Crosshair", &canvas);
    add<ScreenRect>(cross, "ScreenRect");
    auto& plus = add<Text>(cross, "Text");
    plus.text = "+";
    // The HUD's own crosshair is drawn as the device's outlined one, which shows on the snow
    // too, and hides with it when the game hides it.
    f = SceneAdapter::build(engine, 1280, 720);
    EXPECT_EQ(widget(f, plus), nullptr);
    EXPECT_FALSE(f.crosshair) << "hidden behind the panel";
    panel.setActive(false);
    f = SceneAdapter::build(engine, 1280, 720);
    EXPECT_EQ(widget(f, plus), nullptr);
    EXPECT_TRUE(f.crosshair);
    cross.setActive(false);
    EXPECT_FALSE(SceneAdapter::build(engine, 1280, 720).crosshair) << "the game hid it";
    cross.setActive(true);
    // A button alone on the HUD (the pause button) is no panel.
    SceneObject& pause = object("Pause_button", &canvas);
    add<ScreenRect>(pause, "ScreenRect");
    add<Button>(pause, "Button");
    EXPECT_FALSE(SceneAdapter::panelShown(engine));
}

// The pad's focus goes to the buttons of menus and of a panel that is up; in a level the
// HUD's own buttons (the pause button) leave the pad to the game.
TEST_F(SceneAdapterTest, PadFocusTakesMenuAndPanelButtonsOnly) {
    SceneObject& canvas = object("Canvas");
    SceneObject& pause = object("Pause_button", &canvas);
    add<ScreenRect>(pause, "ScreenRect");
    auto& pauseButton = add<Button>(pause, "Button");
    SceneObject& panel = object("Pause_dialog", &canvas);
    add<ScreenRect>(panel, "ScreenRect");
    add<Image>(panel, "Image");
    SceneObject& resume = object("Resume", &panel);
    add<ScreenRect>(resume, "ScreenRect");
    auto& resumeButton = add<Button>(resume, "Button");
    auto focusable = [&](const Component& c) {
        const RenderFrame frame = SceneAdapter::build(engine, 1280, 720);  // outlives `w`
        const WidgetDraw* w = widget(frame, c);
        EXPECT_NE(w, nullptr) << c.object().name();
        return w && w->focusable;
    };
    EXPECT_TRUE(focusable(pauseButton)) << "no player: a menu";
    EXPECT_TRUE(focusable(resumeButton));
    object("Player").setTag("Player");
    EXPECT_FALSE(focusable(pauseButton)) << "in play";
    EXPECT_TRUE(focusable(resumeButton));
}

// A menu element that went out: drawn while it slides, then gone; from the moment it goes
// nothing on it takes a click, a flip, a slider move or the pad's focus, and it is no panel.
TEST_F(SceneAdapterTest, MenuElementsThatWentOutAreNotDrawnAndTakeNoInput) {
    SceneObject& canvas = object("Canvas");
    SceneObject& panel = object("Settings", &canvas);
    add<ScreenRect>(panel, "ScreenRect");
    add<Image>(panel, "Image");
    auto& anim = add<UiAnimation>(panel, "UiAnimation");
    anim.duration = 0.5f;
    anim.outOffset = {0, -400};
    SceneObject& row = object("Row", &panel);
    add<ScreenRect>(row, "ScreenRect");
    auto& button = add<Button>(row, "Button");
    // The button brings another element in, so a click shows.
    SceneObject& other = object("Other");
    auto& otherAnim = add<UiAnimation>(other, "UiAnimation");
    otherAnim.state = UiAnimState::Out;
    HandlerBinding bring;
    bring.target = &other;
    bring.component = "UiAnimation";
    bring.handler = "PlayIn";
    button.onClick.push_back(bring);
    auto& toggle = add<Toggle>(row, "Toggle");
    auto& slider = add<Slider>(row, "Slider");
    FrameInput in;
    in.buttonsClicked = {SceneAdapter::widgetId(button)};
    in.togglesFlipped = {{SceneAdapter::widgetId(toggle), true}};
    in.slidersChanged = {{SceneAdapter::widgetId(slider), 0.5f}};

    EXPECT_TRUE(SceneAdapter::panelShown(engine));
    anim.PlayOut();
    for (int i = 0; i < 15; ++i)
        engine.runFrame();
    RenderFrame sliding = SceneAdapter::build(engine, 1280, 720);
    const WidgetDraw* w = widget(sliding, button);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->focusable);
    EXPECT_FALSE(w->interactable);
    EXPECT_NEAR(w->offset.y, -200, 8);  // halfway up
    EXPECT_FALSE(SceneAdapter::panelShown(engine));
    SceneAdapter::apply(engine, in);
    EXPECT_FALSE(otherAnim.isIn());
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FLOAT_EQ(slider.value(), 0);

    for (int i = 0; i < 30; ++i)
        engine.runFrame();
    RenderFrame gone = SceneAdapter::build(engine, 1280, 720);
    EXPECT_EQ(widget(gone, button), nullptr);
    EXPECT_EQ(widget(gone, *panel.get<Image>()), nullptr);

    anim.PlayIn();
    SceneAdapter::apply(engine, in);
    EXPECT_TRUE(otherAnim.isIn());
    EXPECT_TRUE(toggle.isOn());
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
}

// The pointer as the window holds it for each setting of the game's; a panel that is up, or a
// full-screen ad, frees and shows it while the game's own setting stays.
TEST_F(SceneAdapterTest, TheWindowCapturesThePointerForLookingAndFreesItForPanels) {
    struct Case {
        CursorLock lock;
        bool visible;
        CursorMode mode;
        bool shown;
    } cases[] = {
        {CursorLock::None, true, CursorMode::Free, true},
        {CursorLock::None, false, CursorMode::Free, false},
        {CursorLock::Locked, true, CursorMode::Locked, false},
        {CursorLock::Confined, false, CursorMode::Locked, false},  // hidden: looking
        {CursorLock::Confined, true, CursorMode::Confined, true},
    };
    SceneObject& panel = object("PausePanel");
    add<ScreenRect>(panel, "ScreenRect");
    add<Image>(panel, "Image");
    SceneObject& resume = object("Resume", &panel);
    add<Button>(resume, "Button");
    for (const Case& c : cases) {
        engine.input().setCursorLock(c.lock);
        engine.input().setCursorVisible(c.visible);
        panel.setActive(false);
        SceneAdapter::CursorChoice choice = SceneAdapter::cursorFor(engine, false);
        EXPECT_EQ(choice.mode, c.mode) << cursorLockName(c.lock) << c.visible;
        EXPECT_EQ(choice.visible, c.shown) << cursorLockName(c.lock) << c.visible;
        for (bool ad : {false, true}) {
            panel.setActive(!ad);
            choice = SceneAdapter::cursorFor(engine, ad);
            EXPECT_EQ(choice.mode, CursorMode::Free);
            EXPECT_TRUE(choice.visible);
        }
        EXPECT_EQ(engine.input().cursorLock(), c.lock);
    }
}

// A panel's widgets keep their places on the panel at every window size: laid out as on the
// reference screen at 1280x720, and moved and scaled with the panel elsewhere.
TEST_F(SceneAdapterTest, PanelContentsStayOnTheirPanel) {
    SceneObject& canvas = object("Canvas");
    SceneObject& dialog = object("Dialog_Cleared", &canvas);
    auto& box = add<ScreenRect>(dialog, "ScreenRect");
    box.width = 520;
    box.height = 360;
    add<Image>(dialog, "Image");
    SceneObject& title = object("ClearedTitle", &dialog);
    auto& titleRect = add<ScreenRect>(title, "ScreenRect");
    titleRect.anchorY = 0.3f;
    titleRect.width = 300;
    titleRect.height = 40;
    auto& text = add<Text>(title, "Text");
    SceneObject& group = object("Buttons", &dialog);  // no rectangle of its own
    SceneObject& menu = object("Menu", &group);
    auto& menuRect = add<ScreenRect>(menu, "ScreenRect");
    menuRect.anchorY = 0.65f;
    menuRect.x = 10;
    menuRect.width = 260;
    menuRect.height = 56;
    auto& menuButton = add<Button>(menu, "Button");

    struct Size {
        int w, h;
    };
    for (Size s : {Size{1280, 720}, Size{800, 600}, Size{1920, 1080}, Size{720, 1280}}) {
        RenderFrame f = SceneAdapter::build(engine, s.w, s.h);
        auto rectOf = [&](const Component& c) {
            const WidgetDraw* w = widget(f, c);
            EXPECT_NE(w, nullptr);
            return w ? WidgetLayer::resolve(*w, s.w, s.h, f.uiScale) : Rect{};
        };
        Rect outer = rectOf(*dialog.get<Image>());
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        for (const Component* c :
             {static_cast<const Component*>(&text), static_cast<const Component*>(&menuButton)}) {
            Rect r = rectOf(*c);
            EXPECT_GE(r.y, outer.y) << size << " " << c->object().name();
            EXPECT_LE(r.y + r.h, outer.y + outer.h + 0.01f) << size << " " << c->object().name();
            EXPECT_GE(r.x, outer.x) << size << " " << c->object().name();
            EXPECT_LE(r.x + r.w, outer.x + outer.w + 0.01f) << size << " " << c->object().name();
        }
        if (s.w == 1280) {
            // Where the anchors alone put them on the reference screen.
            Rect t = rectOf(text), m = rectOf(menuButton);
            EXPECT_FLOAT_EQ(t.y + t.h / 2, 0.3f * 720);
            EXPECT_FLOAT_EQ(m.y + m.h / 2, 0.65f * 720);
            EXPECT_FLOAT_EQ(m.x + m.w / 2, 640 + 10);
        }
    }
}

// The level scenes mark their spawn points with flat markers that nothing bumps into, and
// draw their cover with the cover model filling each cover's collider.
TEST(LevelScenes, SpawnPointsAndCoverUseTheirModels) {
    auto extent = [](const SimpleModel& m, int axis) {
        float lo = 1e9f, hi = -1e9f;
        for (const ModelPart& p : m.parts) {
            float o = axis == 0 ? p.offset.x : axis == 1 ? p.offset.y : p.offset.z;
            float h = (axis == 0 ? p.scale.x : axis == 1 ? p.scale.y : p.scale.z) / 2;
            lo = std::min(lo, o - h);
            hi = std::max(hi, o + h);
        }
        return std::pair{lo, hi};
    };
    const SimpleModel* cover = SimpleModels::find("cover");
    const SimpleModel* marker = SimpleModels::find("spawn_point");
    ASSERT_TRUE(cover && marker);
    EXPECT_LT(extent(*marker, 1).second, 0.15f) << "a marker lies flat on the ground";
    for (const char* name : {"snow green", "snow green 2", "Dry"}) {
        std::ifstream in(std::filesystem::path(TARN_CONTENT_DIR) / "scenes" /
                         (std::string(name) + ".json"));
        ASSERT_TRUE(in) << name;
        nlohmann::json scene = nlohmann::json::parse(in);
        int markers = 0, covers = 0;
        std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& objects) {
            for (const auto& o : objects) {
                std::string n = o.value("name", "");
                const nlohmann::json* renderable = nullptr;
                const nlohmann::json* box = nullptr;
                bool collides = false;
                static const nlohmann::json none = nlohmann::json::array();
                for (const auto& c : o.contains("components") ? o["components"] : none) {
                    std::string type = c["type"];
                    if (type == "Renderable") renderable = &c;
                    if (type.find("Collider") != std::string::npos) collides = true;
                    if (type == "BoxCollider") box = &c;
                }
                bool spawn = n.rfind("SpawnPoint", 0) == 0 || n == "GroundSpawn";
                if (spawn) {
                    ASSERT_TRUE(renderable) << name << ": " << n;
                    EXPECT_EQ((*renderable)["mesh"], "spawn_point") << name << ": " << n;
                    EXPECT_FALSE(collides) << name << ": " << n;
                    ++markers;
                }
                if (n.rfind("Cover", 0) == 0) {
                    ASSERT_TRUE(renderable && box) << name << ": " << n;
                    EXPECT_EQ((*renderable)["mesh"], "cover") << name << ": " << n;
                    for (int axis = 0; axis < 3; ++axis) {
                        auto [lo, hi] = extent(*cover, axis);
                        float size = (*renderable)["size"][axis];
                        float offset = (*renderable)["offset"][axis];
                        float half = (*box)["size"][axis].get<float>() / 2;
                        EXPECT_NEAR(offset + lo * size, -half, 0.01f) << name << ": " << n;
                        EXPECT_NEAR(offset + hi * size, half, 0.01f) << name << ": " << n;
                    }
                    ++covers;
                }
                if (o.contains("children")) visit(o["children"]);
            }
        };
        visit(scene["objects"]);
        EXPECT_GE(markers, 3) << name;
        EXPECT_GE(covers, 4) << name;
    }
}

TEST_F(SceneAdapterTest, AnImageWithASpriteNamesItsPictureInTheContentAndOneWithoutNone) {
    SceneObject& badge = object("badge");
    auto& picture = add<Image>(badge, "Image");
    picture.sprite = "equiped";
    SceneObject& plain = object("plain");
    auto& colour = add<Image>(plain, "Image");
    RenderFrame f = SceneAdapter::build(engine, 1280, 720);
    EXPECT_EQ(widget(f, picture)->sprite, engine.contentDir() + "/sprites/equiped.png");
    EXPECT_TRUE(std::filesystem::exists(widget(f, picture)->sprite)) << "shipped with the game";
    EXPECT_EQ(widget(f, colour)->sprite, "");
}

namespace {

// An explosion swells and fades over its time; score popups show while they are young; the
// touch fire button follows the HUD's "Shoot_btn".
TEST_F(SceneAdapterTest, ExplosionsGrowAndFadePopupsFadeAndAutoFireHidesTheFireButton) {
    SceneObject& boom = object("Explosion");
    boom.setPosition({0, 1, 10});
    auto& flash = add<kits::EffectFlash>(boom, "EffectFlash");
    flash.seconds = 2;
    flash.maxRadius = 4;
    engine.runFrame();
    RenderFrame first = SceneAdapter::build(engine, 1280, 720);
    const MeshDraw* a = mesh(first, {0, 1, 10});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, Primitive::Sphere);
    EXPECT_TRUE(a->unlit);
    for (int i = 0; i < 60; ++i)
        engine.runFrame();
    RenderFrame later = SceneAdapter::build(engine, 1280, 720);
    const MeshDraw* b = mesh(later, {0, 1, 10});
    ASSERT_NE(b, nullptr);
    EXPECT_GT(b->scale.x, a->scale.x) << "it swells";
    EXPECT_LT(b->colour.a, a->colour.a) << "and fades";
    EXPECT_LE(b->scale.x, 8.0f);

    kits::showScorePopup(engine, "30 coins");
    auto popup = [&](const RenderFrame& f) -> const WidgetDraw* {
        for (const WidgetDraw& w : f.widgets)
            if (w.text == "30 coins") return &w;
        return nullptr;
    };
    engine.runFrame();
    RenderFrame shown = SceneAdapter::build(engine, 1280, 720);
    ASSERT_NE(popup(shown), nullptr);
    const float alpha = popup(shown)->colour.a;
    for (int i = 0; i < 60; ++i)
        engine.runFrame();
    RenderFrame fading = SceneAdapter::build(engine, 1280, 720);
    ASSERT_NE(popup(fading), nullptr);
    EXPECT_LT(popup(fading)->colour.a, alpha);
    for (int i = 0; i < 60; ++i)
        engine.runFrame();
    EXPECT_EQ(popup(SceneAdapter::build(engine, 1280, 720)), nullptr) << "gone after its time";
    kits::clearScorePopups();

    EXPECT_TRUE(SceneAdapter::build(engine, 1280, 720).fireButtonShown) << "no HUD button";
    SceneObject& shoot = object("Shoot_btn");
    EXPECT_TRUE(SceneAdapter::build(engine, 1280, 720).fireButtonShown);
    shoot.setActive(false);
    EXPECT_FALSE(SceneAdapter::build(engine, 1280, 720).fireButtonShown) << "automatic fire";
}

}  // namespace
