/*
 * Turns a pointer drag into at most one left or right swipe, judged from where the press began.
 */
#include "Swipe.h"

#include <cmath>

namespace eng::windowed {

int Swipe::update(bool down, Vec2 position, bool overWidget, float minDistance) {
    if (down && !wasDown_) {
        tracking_ = !overWidget;
        start_ = position;
    }
    wasDown_ = down;
    if (!down || !tracking_) return 0;
    const float dx = position.x - start_.x, dy = position.y - start_.y;
    // With a minimum of 50, moving 60 across and 30 down is not enough; 61 across is.
    if (std::fabs(dx) < minDistance || std::fabs(dx) <= 2 * std::fabs(dy)) return 0;
    tracking_ = false;
    return dx < 0 ? -1 : 1;
}

}  // namespace eng::windowed
