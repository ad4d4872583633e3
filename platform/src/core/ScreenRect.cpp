/*
 * Works out a rectangle's size from the screen size and tells the live components on the same
 * object when a later layout changes it.
 */
#include "eng/ScreenRect.h"

#include "eng/SceneObject.h"

namespace eng {

void ScreenRect::layout(float screenWidth, float screenHeight) {
    float w = relativeWidth > 0 ? relativeWidth * screenWidth : width;
    float h = relativeHeight > 0 ? relativeHeight * screenHeight : height;
    // A negative stored width counts as not laid out yet, so that pass stores the size without
    // notifying.
    bool first = resolvedW_ < 0;
    bool changed = w != resolvedW_ || h != resolvedH_;
    resolvedW_ = w;
    resolvedH_ = h;
    if (!changed || first) return;
    for (auto& c : object().components())
        if (c->live()) c->onScreenRectChanged();
}

}  // namespace eng
