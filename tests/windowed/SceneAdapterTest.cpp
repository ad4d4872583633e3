// What the windowed device makes of a scene: the view, shapes, creatures, the rifle, the HUD
// widgets and the routing of the player's widget actions, on an engine with the headless
// device (no window needed).
#include <gtest/gtest.h>

#include "SceneAdapter.h"
#include "WidgetLayer.h"
#include "eng/Camera.h"
#include "eng/Collider.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Physics.h"
#include "eng/Renderable.h"
#include "eng/Widgets.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/Kits.h"
#include "eng/kits/PlayerWeapon.h"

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
    EXPECT_TRUE(f.crosshair);

    // An unarmed player shows no rifle; without a Player object there is no crosshair.
    rifle.get<kits::PlayerWeapon>()->haveWeapon = false;
    player.setTag("Untagged");
    f = SceneAdapter::build(engine, 1280, 720);
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_EQ(f.meshes[0].kind, Primitive::Box);  // the weapon's own Renderable now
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
