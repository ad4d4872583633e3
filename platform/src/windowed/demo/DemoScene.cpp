/*
 * Builds one complete RenderFrame from a time and a pause flag and keeps nothing between calls, so
 * equal arguments give equal frames. Small helpers fill in a mesh or widget draw and leave the
 * other fields at their defaults; frame() then appends the field, the creatures with their bars,
 * the rifle and the HUD in turn. Time moves only the flyer and its bar, and the pause flag changes
 * only the title's text.
 */
#include "DemoScene.h"

#include <cmath>

namespace eng::windowed {
namespace {

MeshDraw model(const char* name, Vec3 position, float yawDeg, Colour colour, float scale = 1) {
    MeshDraw d;
    d.kind = Primitive::Model;
    d.model = name;
    d.position = position;
    d.rotation = Quat::fromYawPitchRoll(yawDeg, 0);
    d.scale = {scale, scale, scale};
    d.colour = colour;
    return d;
}

MeshDraw shape(Primitive kind, Vec3 position, Vec3 scale, Colour colour) {
    MeshDraw d;
    d.kind = kind;
    d.position = position;
    d.scale = scale;
    d.colour = colour;
    return d;
}

// Anchor and pivot are the same point, so offsets count from the matching corner of the widget: at
// the right edge a negative x moves it inward, at the left edge a positive one does.
WidgetDraw widget(const char* id, WidgetKind kind, Vec2 anchor, Vec2 offset, Vec2 size) {
    WidgetDraw w;
    w.id = id;
    w.kind = kind;
    w.anchor = anchor;
    w.pivot = anchor;  // pinned to the window corner or edge it belongs to
    w.offset = offset;
    w.size = size;
    return w;
}

}  // namespace

RenderFrame DemoScene::frame(float seconds, bool paused) {
    RenderFrame f;
    f.sky = kSky;
    // The fog takes the sky's colour so that distant meshes fade into the background. The trees
    // stand 38 and 44 units ahead of the camera along z, past the fog's start at 25.
    f.fog.colour = kSky;
    f.fog.start = 25;
    f.fog.end = 120;
    f.camera.position = {0, 1.7f, -4};
    f.camera.rotation = Quat::fromYawPitchRoll(0, -8);
    f.camera.verticalFovDeg = 60;

    f.meshes.push_back(shape(Primitive::Plane, {0, 0, 0}, {300, 1, 300}, kGround));
    const Colour crate{0.55f, 0.42f, 0.28f, 1}, stone{0.52f, 0.52f, 0.55f, 1};
    f.meshes.push_back(model("cover", {-5, 0, 7}, 10, crate));
    f.meshes.push_back(model("cover", {6, 0, 9}, -20, crate));
    f.meshes.push_back(shape(Primitive::Box, {-2.8f, 0.6f, 14}, {1.2f, 1.2f, 1.2f}, stone));
    f.meshes.push_back(shape(Primitive::Cylinder, {4.5f, 1.0f, 16}, {0.8f, 2.0f, 0.8f}, stone));
    f.meshes.push_back(model("spawn_point", {0, 0, 18}, 0, {0.25f, 0.7f, 0.95f, 1}));
    const Colour leaves{0.16f, 0.40f, 0.18f, 1};
    for (int i = 0; i < 6; ++i) {
        // Runs x from -18 to 19.5 in steps of 7.5, while z alternates between 34 and 40 to break
        // up the line.
        float x = -18 + static_cast<float>(i) * 7.5f;
        f.meshes.push_back(model("tree", {x, 0, 34 + static_cast<float>(i % 2) * 6}, 0, leaves));
    }

    // Creatures face the player (yaw 180 looks back along -z).
    f.meshes.push_back(model("ground_creature", kNearCreature, 160, kCreature));
    f.meshes.push_back(model("ground_creature", kFarCreature, 200, kCreature));
    // Bobs 0.15 either side of y = 3.4, one cycle taking about 2.1 seconds (2 pi / 3). The bar
    // below uses this same position, so it rises and falls with the creature.
    Vec3 flyer = kFlyerPosition + Vec3{0, 0.15f * std::sin(seconds * 3), 0};
    f.meshes.push_back(model("flying_creature", flyer, 190, kFlyer));
    f.bars.push_back({kNearCreature + Vec3{0, 1.5f, 0}, 0.8f});
    f.bars.push_back({kFarCreature + Vec3{0, 1.5f, 0}, 0.35f});
    f.bars.push_back({flyer + Vec3{0, 0.8f, 0}, 1.0f});

    // The player's rifle, held at the lower right of the view.
    const CameraView& cam = f.camera;
    MeshDraw rifle = model("rifle", {}, 0, {0.18f, 0.18f, 0.2f, 1}, 0.7f);
    // The tilt and the offsets are taken along the camera's own axes, so the rifle keeps its place
    // in the view if the camera above is moved or turned.
    rifle.rotation = cam.rotation * Quat::fromYawPitchRoll(-3, 2);
    rifle.position = cam.position + cam.rotation.right() * 0.2f + cam.rotation.up() * -0.17f +
                     cam.rotation.forward() * 0.5f;
    f.meshes.push_back(rifle);

    WidgetDraw title = widget("level", WidgetKind::Label, {0.5f, 0}, {0, 18}, {360, 60});
    title.text = paused ? "PAUSED" : "LEVEL 1";
    title.fontSize = 48;
    title.colour = kLevelText;
    title.align = TextAlign::Centre;
    f.widgets.push_back(title);

    WidgetDraw back = widget("health_back", WidgetKind::Panel, {0, 0}, {16, 16}, {288, 44});
    back.colour = {0, 0, 0, 0.45f};
    f.widgets.push_back(back);
    // Sits 8 inside the panel on every side: the panel covers x 16 to 304 and y 16 to 60, this bar
    // 24 to 296 and 24 to 52. Change both sizes together.
    WidgetDraw health = widget("health", WidgetKind::Image, {0, 0}, {24, 24}, {272, 28});
    health.colour = {0.2f, 0.85f, 0.3f, 1};
    health.backColour = {0.35f, 0.08f, 0.08f, 0.9f};
    health.fill = 0.72f;
    f.widgets.push_back(health);

    WidgetDraw coins = widget("coins", WidgetKind::Label, {0, 0}, {24, 66}, {260, 30});
    coins.text = "COINS 120";
    coins.fontSize = 24;
    f.widgets.push_back(coins);

    // The demo's main loop compares clicked ids with "pause", so the id must match there. The
    // button's right edge is 16 in from the window's right edge.
    WidgetDraw pause = widget("pause", WidgetKind::Button, {1, 0}, {-16, 16}, {140, 52});
    pause.text = "PAUSE";
    pause.fontSize = 26;
    pause.backColour = {0.12f, 0.3f, 0.6f, 0.9f};
    f.widgets.push_back(pause);

    f.crosshair = true;
    return f;
}

}  // namespace eng::windowed
