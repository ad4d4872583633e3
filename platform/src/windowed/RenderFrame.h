#pragma once
// The plain description of one frame that the windowed device draws: a 3D view, HUD widgets
// and ad overlays. It holds values only (no references into the scene), so whoever runs the
// scene fills a fresh one every frame and the device never needs to know about scene objects.
#include <string>
#include <vector>

#include "eng/Math.h"

namespace eng::windowed {

struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
};

struct Vec2 {
    float x = 0, y = 0;
};

// Pixel rectangle, origin at the window's top-left corner, y growing downwards.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

struct CameraView {
    Vec3 position{0, 1.7f, 0};
    Quat rotation;  // forward is rotation.forward(); Quat::fromYawPitchRoll builds it
    float verticalFovDeg = 60;
    float nearPlane = 0.1f;
    float farPlane = 500;
};

struct DirectionalLight {
    Vec3 direction{0.3f, -1.0f, 0.4f};  // the way the light travels
    Colour colour{1, 0.97f, 0.9f, 1};
    float intensity = 0.85f;
};

// Linear fog: no fog up to `start` metres from the camera, all fog from `end` on.
struct Fog {
    bool enabled = true;
    Colour colour{0.62f, 0.74f, 0.86f, 1};
    float start = 30;
    float end = 150;
};

// The built-in shapes. All fit a unit cube centred on the origin, except the capsule, which
// is 2 units tall (radius 0.5) like a standing body, and the plane, which lies flat at y = 0
// facing +y. `Model` draws the named simple model of `MeshDraw::model`.
enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane, Model };

struct MeshDraw {
    Primitive kind = Primitive::Box;
    std::string model;  // name of a simple model when kind == Model ("rifle", "ground_creature"...)
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    Colour colour;
    // Drawn after the world and its bars, over a cleared depth buffer: the player's weapon,
    // which nothing in the world may cut into however close it comes.
    bool inFront = false;
    bool unlit = false;     // glows in its own colour (a muzzle flash, a tracer)
    bool textured = false;  // wears the ground's texture on its upward faces
    // Seconds into the model's motion (legs that walk, wings that beat); parts that move
    // swing with it, the rest stand still.
    float motion = 0;
};

// A soft dark disc on the ground under a body, in place of a real shadow.
struct BlobShadow {
    Vec3 position;  // on the ground
    float radius = 0.5f;
    float strength = 0.45f;  // darkness at the centre, 0..1
};

// A bar that hovers at a world position and always faces the camera at a fixed size on screen,
// whatever the distance; closer than `hiddenWithin` metres it is not drawn at all.
struct HealthBar {
    Vec3 position;
    float fill = 1;                      // 0..1
    float width = 64.0f, height = 7.0f;  // pixels on a 720-pixel-high view, scaled with it
    float hiddenWithin = 1.5f;
    Colour fillColour{0.85f, 0.1f, 0.1f, 1};
    Colour backColour{0.05f, 0.05f, 0.06f, 0.9f};  // drawn a little larger, as a dark frame
};

enum class WidgetKind { Label, Image, Button, Toggle, Slider, Panel };
enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
enum class TextAlign { Left, Centre, Right };

// One widget. Its rectangle is resolved against the window size: `anchor` is a point of the
// window in 0..1 (0,0 top-left), `pivot` the point of the widget placed there, `offset` a
// pixel shift. The defaults make `offset` the top-left corner in pixels, so an adapter that
// already resolved its layout just fills offset and size.
struct WidgetDraw {
    std::string id;
    WidgetKind kind = WidgetKind::Label;
    Vec2 anchor;
    Vec2 pivot;
    Vec2 offset;
    Vec2 size{100, 30};
    std::string text;
    float fontSize = 20;  // pixels
    Colour colour;        // text for labels/buttons, fill for images/panels
    Colour backColour{0.15f, 0.15f, 0.18f, 0.85f};  // button face, unfilled part, slider track
    TextAlign align = TextAlign::Left;
    float fill = 1;  // images: filled fraction 0..1
    FillDirection fillDirection = FillDirection::LeftToRight;
    // Images: a PNG file shown in place of the colour (its alpha still fades it), fitted
    // inside the rectangle; empty, or a file that cannot be read, shows the colour.
    std::string sprite;
    bool on = false;                              // toggles
    float value = 0, minValue = 0, maxValue = 1;  // sliders
    bool interactable = true;
    // Buttons: the gamepad and the arrow keys can focus and press it (menus and panels; the
    // buttons of the HUD in play leave the pad to the game).
    bool focusable = false;
};

enum class AdKind { Interstitial, Rewarded, Banner };
enum class BannerPosition { Top, Bottom };

// A stand-in for an ad shown by a network. The caller counts the time down; the device only
// draws what the numbers say and reports the close or skip.
struct AdOverlay {
    std::string id;
    AdKind kind = AdKind::Interstitial;
    std::string network;  // shown as the ad's title
    std::string message;
    float secondsLeft = 0;  // interstitial: until the close button; rewarded: until the reward
    BannerPosition banner = BannerPosition::Bottom;
};

// What the screen itself shows over the view, under the HUD: the red of a bite at the edges
// (stronger on the side it came from), the hit marker at the crosshair, the dark of a death.
struct ScreenEffects {
    float hurt = 0;  // 0..1
    bool hurtFromSide = false;
    float hurtFromDeg = 0;  // where the bite came from: 0 ahead, 90 right, 180 behind
    float hitMarker = 0;    // 0..1
    float fade = 0;         // 0..1
};

struct RenderFrame {
    CameraView camera;
    DirectionalLight light;
    // Light from all around: the sky's above, the ground's below, blended by a face's slope.
    Colour ambient{0.36f, 0.39f, 0.46f, 1};
    Colour groundAmbient{0.26f, 0.25f, 0.24f, 1};
    Colour sky{0.62f, 0.74f, 0.86f, 1};        // at the horizon
    Colour skyZenith{0.24f, 0.40f, 0.66f, 1};  // straight up
    Fog fog;
    std::vector<MeshDraw> meshes;
    std::vector<BlobShadow> shadows;
    std::vector<HealthBar> bars;
    float uiScale = 1;  // multiplies widget offsets, sizes and font sizes
    std::vector<WidgetDraw> widgets;
    bool crosshair = false;
    // The touch controls' fire button (hidden in automatic fire).
    bool fireButtonShown = true;
    ScreenEffects effects;
    std::vector<AdOverlay> overlays;  // drawn above the widgets, last on top
};

}  // namespace eng::windowed
