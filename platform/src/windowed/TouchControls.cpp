/*
 * Turns finger events into stick, fire and look input. A finger gets its role from where it lands
 * and keeps it until lifted, even if it slides into another area. Events only update stored state;
 * apply reads it once a frame. The window size must be set first, as positions and roles depend on
 * it.
 */
#include "TouchControls.h"

#include <algorithm>
#include <cmath>

namespace eng::windowed {

void TouchControls::setWindowSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // Sizes follow the shorter side: at 1280 by 720 the stick has a radius of 100.8 and its centre
    // at 144, 576.
    float side = static_cast<float>(std::min(width_, height_));
    stickRadius_ = side * 0.14f;
    fireRadius_ = side * 0.10f;
    float margin = side * 0.06f;
    stickCentre_ = {margin + stickRadius_, height_ - margin - stickRadius_};
    fireCentre_ = {width_ - margin - fireRadius_, height_ - margin - fireRadius_};
}

Vec2 TouchControls::toPixels(float x, float y) const {
    return {std::clamp(x, 0.0f, 1.0f) * width_, std::clamp(y, 0.0f, 1.0f) * height_};
}

void TouchControls::fingerDown(int64_t finger, float x, float y) {
    used_ = true;
    Vec2 p = toPixels(x, y);
    // A little slack around the fire button so a thumb that lands on its rim still fires.
    float fx = p.x - fireCentre_.x, fy = p.y - fireCentre_.y;
    Role role;
    if (std::sqrt(fx * fx + fy * fy) <= fireRadius_ * 1.3f)
        role = Role::Fire;
    else if (p.x < width_ * 0.5f)
        role = Role::Stick;
    else
        role = Role::Look;
    fingers_[finger] = {role, p};
}

void TouchControls::fingerMotion(int64_t finger, float x, float y) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    Vec2 p = toPixels(x, y);
    // Movements add up because several events may arrive between two frames.
    if (it->second.role == Role::Look) {
        look_.x += p.x - it->second.position.x;
        look_.y += p.y - it->second.position.y;
    }
    it->second.position = p;
}

void TouchControls::fingerUp(int64_t finger) {
    fingers_.erase(finger);
}

void TouchControls::releaseAll() {
    fingers_.clear();
    look_ = {};
}

void TouchControls::apply(FrameInput& input) {
    TouchOverlay& t = input.touch;
    t.visible = used_;
    t.stickCentre = stickCentre_;
    t.stickRadius = stickRadius_;
    t.knob = stickCentre_;
    t.fireCentre = fireCentre_;
    t.fireRadius = fireRadius_;
    t.firing = false;
    for (const auto& [id, f] : fingers_) {
        if (f.role == Role::Stick) {
            float dx = (f.position.x - stickCentre_.x) / stickRadius_;
            float dy = (f.position.y - stickCentre_.y) / stickRadius_;
            float len = std::sqrt(dx * dx + dy * dy);
            // Beyond the rim only the direction counts: 1.2, 1.6 has length 2 and becomes 0.6,
            // 0.8.
            if (len > 1) dx /= len, dy /= len;
            input.horizontal = std::clamp(input.horizontal + dx, -1.0f, 1.0f);
            input.vertical = std::clamp(input.vertical - dy, -1.0f, 1.0f);  // screen y is down
            t.knob = {stickCentre_.x + dx * stickRadius_, stickCentre_.y + dy * stickRadius_};
        } else if (f.role == Role::Fire) {
            t.firing = true;
        }
    }
    // fireShown is only read here, so the caller must set it before apply; with the button hidden,
    // a finger there does not fire.
    if (t.firing && t.fireShown) input.fireHeld = true;
    // A look drag turns the view like the mouse does.
    input.mouseDelta.x += look_.x;
    input.mouseDelta.y += look_.y;
    // Cleared once handed over, or the same drag would turn the view again next frame.
    look_ = {};
}

}  // namespace eng::windowed
