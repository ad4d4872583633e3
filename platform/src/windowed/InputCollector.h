#pragma once
// Folds the SDL events of one frame into a FrameInput. It keeps what lasts between frames
// (keys held, stick positions, fingers), so a frame's result depends only on the events
// seen so far; it opens no device itself, which makes it easy to feed by hand.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "FrameInput.h"
#include "TouchControls.h"

namespace eng::windowed {

class InputCollector {
public:
    FrameInput collect(const std::vector<SDL_Event>& events, int width, int height,
                       double deltaSeconds);

    // The key an SDL scancode stands for, or Key::Count when the game does not use it.
    static Key keyFor(SDL_Scancode code);

private:
    void handle(const SDL_Event& e, FrameInput& in);
    void setKey(Key k, bool down, FrameInput& in);
    void releaseEverything();

    std::bitset<kKeyCount> held_;
    float axes_[SDL_CONTROLLER_AXIS_MAX] = {};
    bool mouseLeft_ = false, mouseRight_ = false;
    bool fireWasHeld_ = false;
    int stickTiltX_ = 0, stickTiltY_ = 0;  // the left stick's direction for focus steps
    TouchControls touch_;
    Vec2 mouse_;           // where the mouse was last seen
    int64_t finger_ = -1;  // the first finger down, which can swipe; -1: none
    Vec2 fingerAt_;
    int width_ = 1, height_ = 1;
};

}  // namespace eng::windowed
