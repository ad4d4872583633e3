#pragma once
// What the windowed device collected during one frame: keys, pointer, gamepad and touch folded
// into axes and fire, the widget interactions and the window's own events.
#include <bitset>
#include <string>
#include <utility>
#include <vector>

#include "RenderFrame.h"
#include "eng/Input.h"

namespace eng::windowed {

// The engine's keys: Escape is also the phone's back key and the gamepad's B / Back / Start.
using Key = eng::Key;
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// Layout of the on-screen touch controls, in window pixels, so the widget layer can draw them.
struct TouchOverlay {
    bool visible = false;  // a touch screen has been used
    Vec2 stickCentre;
    float stickRadius = 0;
    Vec2 knob;  // where the stick's knob is drawn
    Vec2 fireCentre;
    float fireRadius = 0;
    bool firing = false;
    bool fireShown = true;  // automatic fire hides the button, and it fires nothing then
};

struct FrameInput {
    std::bitset<kKeyCount> held;
    std::bitset<kKeyCount> pressed;  // went down this frame
    bool isHeld(Key k) const { return held[static_cast<int>(k)]; }
    bool wasPressed(Key k) const { return pressed[static_cast<int>(k)]; }

    Vec2 mouseDelta;     // pixels moved this frame (relative mode and touch look drags included)
    Vec2 mousePosition;  // pixels, top-left origin
    // The pointer that can swipe: the first finger down, else the left mouse button (pixels).
    bool pointerDown = false;
    Vec2 pointerPosition;
    bool mouseLeft = false, mouseRight = false;

    // -1..1. "Vertical": W/S, up/down arrows, left stick, touch stick (up is +1).
    // "Horizontal": D/A, right/left arrows, left stick, touch stick (right is +1).
    float vertical = 0;
    float horizontal = 0;
    Vec2 lookStick;  // gamepad right stick -1..1, up is +y; scale it by time to turn
    bool fireHeld = false;
    bool firePressed = false;

    // The button focus of menus and panels: a step from the d-pad, the arrow keys or the left
    // stick pushed past half way (-1, 0 or 1; x right, y down), and A or Return to press.
    int focusStepX = 0, focusStepY = 0;
    bool focusPress = false;

    std::vector<std::string> buttonsClicked;
    std::vector<std::pair<std::string, bool>> togglesFlipped;   // id, new state
    std::vector<std::pair<std::string, float>> slidersChanged;  // id, new value
    std::vector<std::string> overlaysClosed;
    std::vector<std::string> overlaysSkipped;
    bool pointerOverWidget = false;  // the pointer is on an interactable widget; fire ignores it

    bool focusLost = false, focusGained = false;
    bool toggleFullscreen = false;  // F11 or Alt+Enter this frame
    bool quitRequested = false;
    bool resized = false;
    int windowWidth = 0, windowHeight = 0;  // drawable size in pixels
    double deltaSeconds = 0;                // real time since the previous frame
    TouchOverlay touch;
};

}  // namespace eng::windowed
