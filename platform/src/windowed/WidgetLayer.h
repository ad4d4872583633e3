#pragma once
// Draws the HUD and menus of a frame with Dear ImGui over the 3D view: widgets at their
// resolved rectangles, the crosshair, the touch controls and the ad overlays. It reports what
// the player did with them into the frame's input.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "ButtonFocus.h"
#include "FrameInput.h"
#include "RenderFrame.h"

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace eng::windowed {

class SpriteCache;
class Window;

class WidgetLayer {
public:
    // Needs the window's GL context current. Fails with a one-line reason.
    static std::unique_ptr<WidgetLayer> create(const Window& window, std::string& error);
    ~WidgetLayer();
    WidgetLayer(const WidgetLayer&) = delete;
    WidgetLayer& operator=(const WidgetLayer&) = delete;

    // Feeds the frame's events to the GUI, lays out and draws everything on top of what is
    // already in the frame buffer, and adds clicks, flips, slider moves, overlay closes and
    // pointer-over-widget to `input` (fire is dropped while the pointer is on a widget). A
    // press of the focused button (gamepad A, Return) is reported as a click on it.
    // Everything is laid out in drawable pixels, the unit of the window size and HUD scale.
    void draw(const RenderFrame& frame, const std::vector<SDL_Event>& events, FrameInput& input);

    // A banner's strip across the top or bottom, in pixels at HUD scale 1.
    static constexpr float kBannerHeight = 56;

    // Where image sprites come from; without a cache images show their colour.
    void setSprites(SpriteCache* sprites) { sprites_ = sprites; }

    // The widget's rectangle on a width x height window, or laid out inside `area`.
    static Rect resolve(const WidgetDraw& widget, int width, int height, float uiScale);
    static Rect resolve(const WidgetDraw& widget, const Rect& area, float uiScale);
    // The part of the window the HUD and panels lay out in: all of it but the banners.
    static Rect layoutArea(const RenderFrame& frame, int width, int height);
    // The largest rectangle of the picture's proportions centred inside `rect`.
    static Rect fitted(const Rect& rect, int pictureWidth, int pictureHeight);
    // The filled part of an image's rectangle.
    static Rect filledPart(const Rect& rect, float fill, FillDirection direction);
    // A pointer position in window points as drawable pixels; on a high-density screen a
    // window of W x H points has a larger drawable.
    static Vec2 toPixels(Vec2 point, int windowWidth, int windowHeight, int drawableWidth,
                         int drawableHeight);

private:
    WidgetLayer() = default;
    ImFont* fontFor(float pixels) const;
    void text(ImDrawList* dl, const std::string& s, const Rect& r, float size, const Colour& c,
              TextAlign align) const;
    void drawWidget(const WidgetDraw& w, const Rect& r, float scale, bool enabled,
                    FrameInput& input);
    bool button(const std::string& id, const Rect& r, const std::string& label, float size,
                const Colour& textColour, const Colour& face, bool enabled, bool focusable);
    // Offers a widget to the focus ring; true when it has the focus (and draws the ring).
    bool takeFocus(ImDrawList* dl, const std::string& id, const Rect& r, bool sideSteps);
    // Whether the focus pressed this widget this frame (once).
    bool pressedByFocus(const std::string& id);
    void drawOverlay(const AdOverlay& ad, int width, int height, float scale, FrameInput& input);
    void drawTouch(const TouchOverlay& t);
    void drawCrosshair(int width, int height, float scale);
    void drawEffects(const ScreenEffects& effects, int width, int height, float scale);

    ImGuiContext* context_ = nullptr;
    SpriteCache* sprites_ = nullptr;
    std::vector<std::pair<float, ImFont*>> fonts_;  // by rasterised size, smallest first
    SDL_Window* window_ = nullptr;
    ButtonFocus focus_;
    std::vector<ButtonFocus::Target> focusable_;  // the widgets drawn last frame that can take it
    std::string focusPressed_;                    // the widget the focus presses this frame
};

}  // namespace eng::windowed
