#pragma once
// Keys, axes and the mouse as the game sees them in one frame. The device (or a headless
// scenario) feeds it before each frame; "pressed" means the key went down this frame.
#include <array>
#include <map>
#include <optional>
#include <string>

#include "eng/Math.h"

namespace eng {

enum class Key {
    Escape,
    Return,
    Space,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Count
};

// How the game holds the mouse cursor: free, locked to the window's centre for looking, or
// kept inside the window.
enum class CursorLock { None, Locked, Confined };
const char* cursorLockName(CursorLock lock);  // "none", "locked", "confined"

std::optional<Key> keyFromName(const std::string& name);
const char* keyName(Key k);

class Input {
public:
    // Reads.
    bool held(Key k) const { return held_[idx(k)]; }
    bool pressed(Key k) const { return held_[idx(k)] && !heldBefore_[idx(k)]; }
    bool released(Key k) const { return !held_[idx(k)] && heldBefore_[idx(k)]; }
    // Raw axis in -1..1: "Vertical" (W/S, Up/Down) and "Horizontal" (D/A, Right/Left), or
    // what a device or scenario set directly.
    float axis(const std::string& name) const;
    Vec3 mouseDelta() const { return mouseDelta_; }  // x right, y up, in pixels
    bool mouseHeld(int button) const { return button >= 0 && button < 3 && mouse_[button]; }
    bool mousePressed(int button) const { return mouseHeld(button) && !mouseBefore_[button]; }
    CursorLock cursorLock() const { return cursorLock_; }
    bool cursorLocked() const { return cursorLock_ != CursorLock::None; }
    bool cursorVisible() const { return cursorVisible_; }

    // Writes by the game.
    void setCursorLock(CursorLock lock) { cursorLock_ = lock; }
    void setCursorLocked(bool locked) {
        cursorLock_ = locked ? CursorLock::Locked : CursorLock::None;
    }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    // Writes by the device, between frames.
    void beginFrame();  // remembers this frame's state as "before" and clears deltas
    void setKey(Key k, bool down) { held_[idx(k)] = down; }
    void setMouseButton(int button, bool down) {
        if (button >= 0 && button < 3) mouse_[button] = down;
    }
    void addMouseDelta(Vec3 d) { mouseDelta_ += d; }
    // An axis value that overrides the keys (a gamepad stick or a scenario's move line);
    // nullopt hands the axis back to the keys.
    void setAxisOverride(const std::string& name, std::optional<float> value);

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, heldBefore_{};
    std::array<bool, 3> mouse_{}, mouseBefore_{};
    Vec3 mouseDelta_;
    std::map<std::string, float> axisOverride_;
    CursorLock cursorLock_ = CursorLock::None;
    bool cursorVisible_ = true;
};

}  // namespace eng
