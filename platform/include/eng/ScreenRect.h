#pragma once
#include "eng/Component.h"
#include "eng/Math.h"

namespace eng {

// Where a widget sits on screen: an anchor point in the window (0..1 on each axis, 0,0 the
// top-left corner), an offset from it and a size, in pixels at the reference resolution.
// When the resolved size changes (a resize or a rotation), the object's components hear
// onScreenRectChanged.
class ScreenRect : public Component {
public:
    float anchorX = 0.5f, anchorY = 0.5f;
    float x = 0, y = 0;  // offset of the centre from the anchor
    float width = 100, height = 30;
    // When above 0, the size is this fraction of the screen's instead of the fixed one.
    float relativeWidth = 0, relativeHeight = 0;

    // Resolves against a screen size; notifies the object's components when the resolved
    // size differs from the last one.
    void layout(float screenWidth, float screenHeight);
    float resolvedWidth() const { return resolvedW_; }
    float resolvedHeight() const { return resolvedH_; }

private:
    float resolvedW_ = -1, resolvedH_ = -1;
};

}  // namespace eng
