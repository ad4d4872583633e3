#pragma once
// The widget a gamepad or the arrow keys are on in a menu or a panel. The buttons, toggles and
// sliders that can take the focus come in each frame; a focus step moves it to the nearest one
// that way and a press reports the focused one. On a slider a step left or right moves the
// slider instead (sideStep) and the focus stays. The focus shows once a step or a press is made and
// hides when the mouse is used, so it never sits in a mouse player's way; the step or press that
// shows it only shows where it is.
#include <string>
#include <vector>

#include "FrameInput.h"
#include "RenderFrame.h"

namespace eng::windowed {

class ButtonFocus {
public:
    struct Target {
        std::string id;
        Rect rect;
        bool takesSideSteps = false;  // a slider: left and right move it
    };

    // One frame with the focusable buttons in drawing order (the first one takes the focus
    // when the focused one is gone). Returns the id of the button pressed, or "".
    std::string update(const std::vector<Target>& targets, const FrameInput& input);

    // The focused button while the focus shows, otherwise "".
    std::string shown() const { return visible_ ? focused_ : std::string(); }
    // -1 or 1 when this frame's step left or right went to the focused slider, else 0.
    int sideStep() const { return sideStep_; }

private:
    std::string focused_;
    bool visible_ = false;
    int sideStep_ = 0;
};

}  // namespace eng::windowed
