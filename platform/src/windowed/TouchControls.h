#pragma once
// On-screen controls for touch screens: a joystick on the left half feeds the movement axes,
// a fire button at the bottom right fires, and drags elsewhere on the right half look around.
#include <cstdint>
#include <map>

#include "FrameInput.h"

namespace eng::windowed {

class TouchControls {
public:
    void setWindowSize(int width, int height);

    // Finger positions are normalised to 0..1 of the window, as touch screens report them.
    void fingerDown(int64_t finger, float x, float y);
    void fingerMotion(int64_t finger, float x, float y);
    void fingerUp(int64_t finger);
    void releaseAll();

    // Adds this frame's stick, fire and look to `input` and fills its touch overlay.
    void apply(FrameInput& input);

    bool used() const { return used_; }

private:
    enum class Role { Stick, Fire, Look };
    struct Finger {
        Role role;
        Vec2 position;  // pixels
    };
    Vec2 toPixels(float x, float y) const;

    int width_ = 1, height_ = 1;
    float stickRadius_ = 1, fireRadius_ = 1;
    Vec2 stickCentre_, fireCentre_;
    std::map<int64_t, Finger> fingers_;
    Vec2 look_;  // look drag gathered since the last apply
    bool used_ = false;
};

}  // namespace eng::windowed
