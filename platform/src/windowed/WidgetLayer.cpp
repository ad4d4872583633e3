/*
 * Turns a frame's widget descriptions into pixel rectangles, draws them through a single
 * full-screen ImGui window, and writes the player's clicks, flips and slider moves into the
 * frame's input. Creation attaches ImGui to the window and GL context and uploads three font
 * sizes, which text drawing relies on. Each draw first feeds events and the pointer to ImGui, then
 * settles the focus from the widgets registered in the previous draw, and only then lays out
 * widgets, which register themselves again for the next one. Full-screen ads disable the widgets
 * below them and are drawn last, so they lie on top.
 */
#include "WidgetLayer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "GlFunctions.h"
#include "SpriteCache.h"
#include "Window.h"

namespace eng::windowed {
namespace {

ImU32 rgba(const Colour& c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.0f, 1.0f)));
}

// A negative amount darkens. Only the upper end is capped here; a channel that falls below 0 is
// saturated when ImGui packs the colour.
Colour lighter(const Colour& c, float amount) {
    return {std::min(1.0f, c.r + amount), std::min(1.0f, c.g + amount),
            std::min(1.0f, c.b + amount), c.a};
}

ImVec2 tl(const Rect& r) {
    return {r.x, r.y};
}
ImVec2 br(const Rect& r) {
    return {r.x + r.w, r.y + r.h};
}

// A bold sans font reads better on a HUD; the built-in one serves where it is not installed.
const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Must stay in ascending order, because fontFor takes the first size that is not below the
// request. Text of 20 pixels is scaled down from the 32 font, and text above 64 is scaled up from
// the last one.
constexpr float kFontSizes[] = {16, 32, 64};

// The backend uploads the glyph atlas as RGBA texels that are all white but for their
// coverage. One channel read back as (1, 1, 1, coverage) samples the same and takes a quarter
// of the memory in the driver; the CPU copies of the atlas and the font files it was
// rasterised from are not needed once it is uploaded (about 19 MB with three sizes).
bool uploadFontAtlas(std::string& error) {
    // This makes the RGBA texture and stores its name in atlas.TexID, so it has to come before the
    // upload below, which replaces that texture's storage and keeps its name.
    if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        error = "the widget layer cannot make its OpenGL objects";
        return false;
    }
    GlFunctions gl;
    if (!gl.load(error)) return false;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* coverage = nullptr;
    int width = 0, height = 0;
    // The pixels belong to the atlas, so they must be uploaded before ClearTexData frees them.
    atlas.GetTexDataAsAlpha8(&coverage, &width, &height);
    // The previous texture binding and unpack alignment are saved here and put back after the
    // upload, so other GL code does not notice the change.
    GLint lastTexture = 0, lastAlignment = 4;
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    gl.GetIntegerv(GL_UNPACK_ALIGNMENT, &lastAlignment);
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(atlas.TexID)));
    // The rows are packed at one byte per texel. With an alignment of 4, GL would expect padding
    // after rows whose width is not a multiple of 4 and read the glyphs skewed.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    // By itself a GL_R8 texture samples as (coverage, 0, 0, 1). The swizzle moves red into alpha
    // and fixes the colours at 1, so the backend's shader works unchanged.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, lastAlignment);
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    // Only safe to drop after the upload. The glyph metrics stay in the fonts, so text can still
    // be measured, but no further font can be rasterised from the discarded input.
    atlas.ClearTexData();
    atlas.ClearInputData();
    return true;
}

}  // namespace

Rect WidgetLayer::resolve(const WidgetDraw& w, int width, int height, float uiScale) {
    return resolve(w, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, uiScale);
}

// The anchor picks a point as a fraction of the area, the offset moves it in scaled pixels, and
// the pivot says which point of the widget lands there. With an area 1280 wide, anchor 1, offset
// -20, pivot 1, width 200 and scale 1.5, the width becomes 300 and x is 1280 - 30 - 300 = 950,
// which leaves 30 pixels to the right edge. A scale of zero or less counts as 1.
Rect WidgetLayer::resolve(const WidgetDraw& w, const Rect& area, float uiScale) {
    float s = uiScale > 0 ? uiScale : 1;
    float sw = w.size.x * s, sh = w.size.y * s;
    return {area.x + w.anchor.x * area.w + w.offset.x * s - w.pivot.x * sw,
            area.y + w.anchor.y * area.h + w.offset.y * s - w.pivot.y * sh, sw, sh};
}

// Each banner takes its height off what the earlier ones left. A 720 pixel window at scale 1 with
// a top banner gives y 56 and height 664.
Rect WidgetLayer::layoutArea(const RenderFrame& frame, int width, int height) {
    Rect area{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const float scale = frame.uiScale > 0 ? frame.uiScale : 1;
    for (const AdOverlay& ad : frame.overlays) {
        if (ad.kind != AdKind::Banner) continue;
        // Capped at the remaining height, so a small window ends with an empty area rather than a
        // negative one.
        float h = std::min(kBannerHeight * scale, area.h);
        if (ad.banner == BannerPosition::Top) area.y += h;
        area.h -= h;
    }
    return area;
}

Rect WidgetLayer::fitted(const Rect& r, int pictureWidth, int pictureHeight) {
    // A picture without a size has no proportions to keep, and dividing by it would fail, so the
    // whole rectangle is used.
    if (pictureWidth <= 0 || pictureHeight <= 0) return r;
    // The tighter side decides. A 50 x 50 picture in a 200 x 100 rectangle gets min(4, 2) = 2,
    // becomes 100 x 100 and is shifted 50 pixels right to sit in the middle.
    const float scale =
        std::min(r.w / static_cast<float>(pictureWidth), r.h / static_cast<float>(pictureHeight));
    const float w = static_cast<float>(pictureWidth) * scale,
                h = static_cast<float>(pictureHeight) * scale;
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

// The edge where filling starts stays put and the opposite one moves. A fill of 0.25 from right to
// left on a 200 wide rectangle starts at x + 150 and is 50 wide. Fills outside 0 to 1 are clamped.
Rect WidgetLayer::filledPart(const Rect& r, float fill, FillDirection direction) {
    float f = std::clamp(fill, 0.0f, 1.0f);
    switch (direction) {
        case FillDirection::LeftToRight:
            return {r.x, r.y, r.w * f, r.h};
        case FillDirection::RightToLeft:
            return {r.x + r.w * (1 - f), r.y, r.w * f, r.h};
        case FillDirection::TopToBottom:
            return {r.x, r.y, r.w, r.h * f};
        case FillDirection::BottomToTop:
            return {r.x, r.y + r.h * (1 - f), r.w, r.h * f};
    }
    // Reached only by a direction outside the listed values, which then shows as completely
    // filled.
    return r;
}

// Each axis has its own ratio: with a window 800 points wide and a drawable of 1600 pixels, x 100
// becomes 200. A window without a size leaves the point as it is instead of dividing by zero.
Vec2 WidgetLayer::toPixels(Vec2 p, int windowWidth, int windowHeight, int drawableWidth,
                           int drawableHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return p;
    return {p.x * static_cast<float>(drawableWidth) / static_cast<float>(windowWidth),
            p.y * static_cast<float>(drawableHeight) / static_cast<float>(windowHeight)};
}

std::unique_ptr<WidgetLayer> WidgetLayer::create(const Window& window, std::string& error) {
    std::unique_ptr<WidgetLayer> layer(new WidgetLayer());
    layer->window_ = window.sdlWindow();
    layer->context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(layer->context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout comes from the frame, nothing to remember
    io.LogFilename = nullptr;
    bool haveFile = std::filesystem::exists(kFontFile);
    for (float size : kFontSizes) {
        ImFont* font = nullptr;
        if (haveFile) font = io.Fonts->AddFontFromFileTTF(kFontFile, size);
        if (!font) {
            // Also serves when the file exists but gives no font. The size is set explicitly so
            // that the built-in font is rasterised at the same three sizes.
            ImFontConfig config;
            config.SizePixels = size;
            font = io.Fonts->AddFontDefault(&config);
        }
        // fontFor needs at least one entry and ascending sizes; the order of kFontSizes provides
        // both.
        layer->fonts_.emplace_back(size, font);
    }
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext())) {
        error = "the widget layer cannot attach to the window";
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // Shutting the platform backend down also clears its user data, so the destructor that
        // runs on this return will not shut it down a second time.
        ImGui_ImplSDL2_Shutdown();
        error = "the widget layer cannot start on this OpenGL context";
        return nullptr;
    }
    if (!uploadFontAtlas(error)) return nullptr;
    return layer;
}

// Also cleans up after a create that failed halfway: the user data pointers tell which backends
// were started. The backends find their state through the current context, so it is selected
// first, and they must go before the context is destroyed. The GL context has to be current too,
// because the renderer backend deletes its GL objects.
WidgetLayer::~WidgetLayer() {
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    if (ImGui::GetIO().BackendRendererUserData) ImGui_ImplOpenGL3_Shutdown();
    if (ImGui::GetIO().BackendPlatformUserData) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

// Prefers shrinking a larger font to enlarging a smaller one, which would blur.
ImFont* WidgetLayer::fontFor(float pixels) const {
    for (const auto& [size, font] : fonts_)
        if (size >= pixels) return font;
    return fonts_.back().second;
}

// Text is centred vertically and placed horizontally by the alignment. It is neither wrapped nor
// clipped to the rectangle, so centred text that is too wide sticks out equally on both sides.
void WidgetLayer::text(ImDrawList* dl, const std::string& s, const Rect& r, float size,
                       const Colour& c, TextAlign align) const {
    if (s.empty() || size <= 0) return;
    ImFont* font = fontFor(size);
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, s.c_str());
    float x = r.x;
    if (align == TextAlign::Centre) x = r.x + (r.w - extent.x) * 0.5f;
    if (align == TextAlign::Right) x = r.x + r.w - extent.x;
    float y = r.y + (r.h - extent.y) * 0.5f;
    // Whole pixel positions keep the glyphs from being smeared between neighbouring pixels.
    dl->AddText(font, size, ImVec2(std::round(x), std::round(y)), rgba(c), s.c_str());
}

bool WidgetLayer::takeFocus(ImDrawList* dl, const std::string& id, const Rect& r, bool sideSteps) {
    // Registered whether focused or not: this list is what the next draw hands to the focus to
    // choose from.
    focusable_.push_back({id, r, sideSteps});
    if (id != focus_.shown()) return false;
    // The ring lies outside the widget and grows with it: a height of 50 gives 3 pixels, a height
    // of 20 the minimum of 2.
    float ring = std::max(2.0f, r.h * 0.06f);
    dl->AddRect(ImVec2(r.x - ring, r.y - ring), ImVec2(r.x + r.w + ring, r.y + r.h + ring),
                rgba({1, 0.85f, 0.3f, 1}), 6 + ring, 0, ring);
    return true;
}

// An empty focusPressed_ means no press, so an empty id must not match it. Clearing it on a match
// keeps a second widget with the same id from reporting the same press.
bool WidgetLayer::pressedByFocus(const std::string& id) {
    if (id.empty() || id != focusPressed_) return false;
    focusPressed_.clear();
    return true;
}

// Returns true in the frame of a click or a focus press. A disabled or empty button gets no ImGui
// item and no focus, so it cannot report anything; it is only painted, faded when disabled.
bool WidgetLayer::button(const std::string& id, const Rect& r, const std::string& label, float size,
                         const Colour& textColour, const Colour& face, bool enabled,
                         bool focusable) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    bool clicked = false;
    Colour shown = face;
    bool hasFocus = false;
    // ImGui does not accept an invisible button of zero size, so an empty rectangle must not get
    // that far.
    const bool live = enabled && r.w > 0 && r.h > 0;
    if (live) {
        ImGui::SetCursorScreenPos(tl(r));
        clicked = ImGui::InvisibleButton(id.c_str(), ImVec2(r.w, r.h));
        hasFocus = focusable && id == focus_.shown();
        // The focus presses its button as a click would: once, through the same report.
        if (focusable && pressedByFocus(id)) clicked = true;
        // Being held down wins over focus and hover. Hover brightens the face only while no focus
        // is shown, so two buttons never look selected at once.
        if (ImGui::IsItemActive())
            shown = lighter(face, -0.08f);
        else if (hasFocus || (focus_.shown().empty() && ImGui::IsItemHovered()))
            shown = lighter(face, 0.12f);
    }
    float alpha = enabled ? 1.0f : 0.45f;
    dl->AddRectFilled(tl(r), br(r), rgba(shown, alpha), 6);
    if (live && focusable) takeFocus(dl, id, r, false);
    Colour tc = textColour;
    tc.a *= alpha;
    text(dl, label, r, size, tc, TextAlign::Centre);
    return clicked;
}

// Paints one widget and reports its use under its own id. While a full-screen ad is up, enabled is
// false and no widget takes input.
void WidgetLayer::drawWidget(const WidgetDraw& w, const Rect& r, float scale, bool enabled,
                             FrameInput& input) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    float size = w.fontSize * scale;
    bool live = enabled && w.interactable;
    switch (w.kind) {
        case WidgetKind::Label:
            text(dl, w.text, r, size, w.colour, w.align);
            break;
        case WidgetKind::Panel:
            dl->AddRectFilled(tl(r), br(r), rgba(w.colour), 4);
            break;
        case WidgetKind::Image: {
            if (!w.sprite.empty() && sprites_) {
                const SpriteCache::Sprite& s = sprites_->get(w.sprite);
                if (s.texture) {
                    // The sprite keeps its proportions and its own colours; only the alpha of the
                    // widget's colour applies. The fill is ignored for sprites, and a missing
                    // texture falls through to the plain rectangle below.
                    Rect f = fitted(r, s.width, s.height);
                    dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(s.texture)),
                                 tl(f), br(f), ImVec2(0, 0), ImVec2(1, 1),
                                 rgba({1, 1, 1, w.colour.a}));
                    break;
                }
            }
            if (w.fill < 1) dl->AddRectFilled(tl(r), br(r), rgba(w.backColour));
            Rect f = filledPart(r, w.fill, w.fillDirection);
            if (f.w > 0 && f.h > 0) dl->AddRectFilled(tl(f), br(f), rgba(w.colour));
            break;
        }
        case WidgetKind::Button:
            if (button(w.id, r, w.text, size, w.colour, w.backColour, live, w.focusable))
                input.buttonsClicked.push_back(w.id);
            break;
        case WidgetKind::Toggle: {
            // A square as large as the shorter side, centred vertically: 40 x 40 for a 200 x 40
            // widget, and 30 x 30 moved down by 10 for one of 30 x 50.
            Rect box{r.x, r.y + (r.h - std::min(r.h, r.w)) * 0.5f, std::min(r.h, r.w),
                     std::min(r.h, r.w)};
            if (live) {
                ImGui::SetCursorScreenPos(tl(r));
                // The whole rectangle reacts, label included. The minimum of 1 keeps ImGui from
                // being given a zero size.
                bool tapped = ImGui::InvisibleButton(
                    w.id.c_str(), ImVec2(std::max(r.w, 1.0f), std::max(r.h, 1.0f)));
                if (w.focusable && pressedByFocus(w.id)) tapped = true;
                // Reports the wanted state, not the current one. The box below is still drawn from
                // w.on.
                if (tapped) input.togglesFlipped.emplace_back(w.id, !w.on);
            }
            float alpha = live ? 1.0f : 0.45f;
            dl->AddRectFilled(tl(box), br(box), rgba(w.backColour, alpha), 4);
            if (live && w.focusable) takeFocus(dl, w.id, r, false);
            if (w.on) {
                float inset = box.w * 0.22f;
                dl->AddRectFilled(ImVec2(box.x + inset, box.y + inset),
                                  ImVec2(box.x + box.w - inset, box.y + box.h - inset),
                                  rgba(w.colour, alpha), 3);
            }
            Rect label{box.x + box.w + 8 * scale, r.y, r.w - box.w - 8 * scale, r.h};
            Colour tc = w.colour;
            tc.a *= alpha;
            text(dl, w.text, label, size, tc, TextAlign::Left);
            break;
        }
        case WidgetKind::Slider: {
            float span = w.maxValue - w.minValue;
            // A range without extent would divide by zero, so its knob rests at the left. A
            // reversed range works: value 5 between 10 and 0 gives -5 / -10 = 0.5.
            float t = span != 0 ? std::clamp((w.value - w.minValue) / span, 0.0f, 1.0f) : 0.0f;
            if (live && r.w > 0 && r.h > 0) {
                ImGui::SetCursorScreenPos(tl(r));
                ImGui::InvisibleButton(w.id.c_str(), ImVec2(r.w, r.h));
                if (ImGui::IsItemActive()) {
                    // Clamping holds the end value when a drag leaves the track. With r.x 100,
                    // width 200 and the pointer at 150, nt is 0.25, which on a range of 0 to 10
                    // gives 2.5.
                    float nt = std::clamp((ImGui::GetIO().MousePos.x - r.x) / r.w, 0.0f, 1.0f);
                    float value = w.minValue + nt * span;
                    if (value != w.value) input.slidersChanged.emplace_back(w.id, value);
                    // The knob follows the pointer in this very frame, although w.value still
                    // holds the old value.
                    t = nt;
                } else if (w.focusable && w.id == focus_.shown() && focus_.sideStep() != 0) {
                    // Left and right on the focused slider move it by a twentieth of its range.
                    float value = std::clamp(
                        w.value + static_cast<float>(focus_.sideStep()) * span / 20.0f,
                        std::min(w.minValue, w.maxValue), std::max(w.minValue, w.maxValue));
                    // A step at the end of the range is clamped back to the same value and so
                    // reports nothing. From 40 on a range of 0 to 100, one step right reports 45.
                    if (value != w.value) input.slidersChanged.emplace_back(w.id, value);
                    t = span != 0 ? (value - w.minValue) / span : 0.0f;
                }
                // Passing true for side steps marks this target as one that uses left and right
                // itself; buttons and toggles pass false.
                if (w.focusable) takeFocus(dl, w.id, r, true);
            }
            float alpha = live ? 1.0f : 0.45f;
            float trackH = std::max(4.0f, r.h * 0.3f);
            Rect track{r.x, r.y + (r.h - trackH) * 0.5f, r.w, trackH};
            dl->AddRectFilled(tl(track), br(track), rgba(w.backColour, alpha), trackH * 0.5f);
            Rect done{track.x, track.y, track.w * t, track.h};
            dl->AddRectFilled(tl(done), br(done), rgba(w.colour, alpha), trackH * 0.5f);
            dl->AddCircleFilled(ImVec2(r.x + r.w * t, r.y + r.h * 0.5f), r.h * 0.45f,
                                rgba(lighter(w.colour, 0.25f), alpha));
            break;
        }
    }
}

// Banners only show a strip and take no input. Other kinds cover the window, and any kind besides
// Interstitial is handled as a rewarded ad.
void WidgetLayer::drawOverlay(const AdOverlay& ad, int width, int height, float scale,
                              FrameInput& input) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    float W = static_cast<float>(width), H = static_cast<float>(height);
    const Colour white{1, 1, 1, 1}, grey{0.75f, 0.75f, 0.8f, 1}, face{0.2f, 0.45f, 0.9f, 1};
    if (ad.kind == AdKind::Banner) {
        float h = kBannerHeight * scale;
        Rect strip{0, ad.banner == BannerPosition::Top ? 0 : H - h, W, h};
        dl->AddRectFilled(tl(strip), br(strip), rgba({0.95f, 0.95f, 0.92f, 1}));
        text(dl, ad.network.empty() ? "Ad" : ad.network + "  |  " + ad.message, strip, 20 * scale,
             {0.1f, 0.1f, 0.15f, 1}, TextAlign::Centre);
        return;
    }
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(W, H), rgba({0.04f, 0.04f, 0.07f, 0.97f}));
    text(dl, ad.network, {0, H * 0.18f, W, 40 * scale}, 30 * scale, grey, TextAlign::Centre);
    text(dl, ad.message, {0, H * 0.42f, W, 60 * scale}, 40 * scale, white, TextAlign::Centre);
    Rect corner{W - 190 * scale, 20 * scale, 170 * scale, 50 * scale};
    // Rounded up so that the countdown reads 1 until the time is really over: 4.2 shows 5, 0.1
    // shows 1, and only 0 or less brings the close button.
    int secs = static_cast<int>(std::ceil(std::max(0.0f, ad.secondsLeft)));
    // Overlays are drawn outside the per-widget id scope, so the ad's id with a suffix is what
    // keeps their buttons apart.
    std::string id = "##ad" + ad.id;
    if (ad.kind == AdKind::Interstitial) {
        if (secs > 0)
            text(dl, "Close in " + std::to_string(secs), corner, 22 * scale, grey,
                 TextAlign::Right);
        else if (button(id + "close", corner, "Close X", 22 * scale, white, face, true, true))
            input.overlaysClosed.push_back(ad.id);
    } else {
        Rect bottom{W - 190 * scale, H - 80 * scale, 170 * scale, 56 * scale};
        if (secs > 0) {
            text(dl, "Reward in " + std::to_string(secs), corner, 22 * scale, grey,
                 TextAlign::Right);
            // Leaving before the countdown ends goes to overlaysSkipped, while closing afterwards
            // goes to overlaysClosed, so the receiver can tell the two apart.
            if (button(id + "skip", bottom, "Skip", 22 * scale, white, {0.3f, 0.3f, 0.35f, 1}, true,
                       true))
                input.overlaysSkipped.push_back(ad.id);
        } else if (button(id + "close", corner, "Close X", 22 * scale, white, face, true, true)) {
            input.overlaysClosed.push_back(ad.id);
        }
    }
}

// Positions and radii are used as they come, without the HUD scale. This only draws; it reports
// nothing.
void WidgetLayer::drawTouch(const TouchOverlay& t) {
    if (!t.visible) return;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddCircleFilled(ImVec2(t.stickCentre.x, t.stickCentre.y), t.stickRadius,
                        rgba({1, 1, 1, 0.18f}));
    dl->AddCircleFilled(ImVec2(t.knob.x, t.knob.y), t.stickRadius * 0.45f, rgba({1, 1, 1, 0.45f}));
    if (t.fireShown)
        dl->AddCircleFilled(ImVec2(t.fireCentre.x, t.fireCentre.y), t.fireRadius,
                            rgba({0.9f, 0.2f, 0.15f, t.firing ? 0.75f : 0.4f}));
}

void WidgetLayer::drawEffects(const ScreenEffects& fx, int width, int height, float scale) {
    // The dark of a death and the red of a bite are the renderer's: they cover most of the
    // view, and its plain shader fills that for less than the GUI's textured one.
    ImDrawList* dl = ImGui::GetWindowDrawList();
    float W = static_cast<float>(width), H = static_cast<float>(height);
    if (fx.hitMarker > 0) {
        ImVec2 c(std::round(W * 0.5f), std::round(H * 0.5f));
        // Offsets along each axis, so the four diagonal strokes leave a gap around the centre. The
        // marker's strength serves as their opacity.
        float in = 7 * scale, out = 16 * scale;
        ImU32 col = rgba({1, 0.25f, 0.2f, std::clamp(fx.hitMarker, 0.0f, 1.0f)});
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                dl->AddLine(ImVec2(c.x + sx * in, c.y + sy * in),
                            ImVec2(c.x + sx * out, c.y + sy * out), col, 3 * scale);
    }
}

void WidgetLayer::drawCrosshair(int width, int height, float scale) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 c(std::round(width * 0.5f), std::round(height * 0.5f));
    float gap = 5 * scale, len = 12 * scale;
    // A wide dark pass lies under a narrower white one, leaving an edge of (5 - 2.5) / 2 = 1.25
    // pixels along both sides of each arm at scale 1. That keeps the cross visible on bright
    // backgrounds.
    for (int pass = 0; pass < 2; ++pass) {
        ImU32 col = pass == 0 ? rgba({0, 0, 0, 0.85f}) : rgba({1, 1, 1, 1});
        float thick = pass == 0 ? 5 * scale : 2.5f * scale;
        dl->AddLine(ImVec2(c.x - gap - len, c.y), ImVec2(c.x - gap, c.y), col, thick);
        dl->AddLine(ImVec2(c.x + gap, c.y), ImVec2(c.x + gap + len, c.y), col, thick);
        dl->AddLine(ImVec2(c.x, c.y - gap - len), ImVec2(c.x, c.y - gap), col, thick);
        dl->AddLine(ImVec2(c.x, c.y + gap), ImVec2(c.x, c.y + gap + len), col, thick);
    }
}

void WidgetLayer::draw(const RenderFrame& frame, const std::vector<SDL_Event>& events,
                       FrameInput& input) {
    ImGui::SetCurrentContext(context_);
    for (const SDL_Event& e : events)
        ImGui_ImplSDL2_ProcessEvent(&e);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The GUI lays out in drawable pixels like the rest of the frame (window size, HUD scale,
    // touch controls); only the pointer arrives in window points.
    int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window_, &drawableW, &drawableH);
    // The SDL backend has just filled these in window points, so they must be overwritten after
    // its NewFrame and before ImGui::NewFrame, which uses them. From then on one ImGui unit is one
    // drawable pixel.
    io.DisplaySize = ImVec2(static_cast<float>(drawableW), static_cast<float>(drawableH));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    if (ImGui::IsMousePosValid(&io.MousePos)) {
        Vec2 p = toPixels({io.MousePos.x, io.MousePos.y}, windowW, windowH, drawableW, drawableH);
        io.MousePos = ImVec2(p.x, p.y);
    }
    // While the mouse looks around the pointer is nowhere on the screen.
    if (SDL_GetRelativeMouseMode()) {
        // ImGui reads this value as no mouse at all. The buttons are released too, so shooting
        // does not press a widget.
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        for (bool& down : io.MouseDown)
            down = false;
    }
    ImGui::NewFrame();
    // Works on the previous draw's targets, since this frame's widgets are not laid out yet. The
    // list is cleared only afterwards, and takeFocus fills it again. On the first draw it is
    // empty.
    focusPressed_ = focus_.update(focusable_, input);
    focusable_.clear();

    float W = io.DisplaySize.x, H = io.DisplaySize.y;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(W, H));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    // The window is invisible and fixed, and serves only as a canvas and a holder for the items.
    // ImGui's own navigation is off because focus_ does that work.
    ImGui::Begin("##hud", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoScrollWithMouse);
    float scale = frame.uiScale > 0 ? frame.uiScale : 1;
    bool blocked = false;
    for (const AdOverlay& ad : frame.overlays)
        blocked = blocked || ad.kind != AdKind::Banner;

    if (!blocked) drawEffects(frame.effects, static_cast<int>(W), static_cast<int>(H), scale);
    // The HUD and panels lay out in the space a banner leaves.
    const Rect area = layoutArea(frame, static_cast<int>(W), static_cast<int>(H));
    for (size_t i = 0; i < frame.widgets.size(); ++i) {
        const WidgetDraw& w = frame.widgets[i];
        // The index makes widgets with equal ids separate items to ImGui. It is also part of an
        // item's identity, so a slider whose place in the list changes during a drag loses the
        // drag.
        ImGui::PushID(static_cast<int>(i));
        drawWidget(w, resolve(w, area, scale), scale, !blocked, input);
        ImGui::PopID();
    }
    if (frame.crosshair && !blocked) drawCrosshair(static_cast<int>(W), static_cast<int>(H), scale);
    if (!blocked) drawTouch(input.touch);
    for (const AdOverlay& ad : frame.overlays)
        drawOverlay(ad, static_cast<int>(W), static_cast<int>(H), scale, input);
    // Asked after all items are in, so overlay buttons count as well. The active check covers a
    // slider drag that has left its widget.
    input.pointerOverWidget = blocked || ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
    ImGui::End();
    ImGui::PopStyleVar(2);

    // Fire is dropped only while the left mouse button is down, so another control can still fire
    // with the pointer resting on a widget.
    if (input.pointerOverWidget && input.mouseLeft) input.fireHeld = input.firePressed = false;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace eng::windowed
