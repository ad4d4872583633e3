#pragma once
// A horizontal swipe or drag over the 3D view: the pointer (the left mouse button or a finger)
// went down off every widget and then moved sideways far enough, more sideways than up or
// down. One drag makes one swipe however far it goes on.
#include "RenderFrame.h"

namespace eng::windowed {

class Swipe {
public:
    // One frame of the pointer. Returns -1 for a swipe to the left, 1 to the right, else 0.
    int update(bool down, Vec2 position, bool overWidget, float minDistance);

private:
    bool wasDown_ = false;
    bool tracking_ = false;  // the drag began off the widgets and has not swiped yet
    Vec2 start_;
};

}  // namespace eng::windowed
