// The UI widget model: state only; a device draws it.
#include "eng/Widgets.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "eng/JsonFloat.h"
#include "eng/SceneObject.h"

namespace eng {

void Text::dumpState(nlohmann::json& entry) const { entry["text"] = text; }

void Image::dumpState(nlohmann::json& entry) const {
    entry["fill"] = jsonFloat(fillAmount);
    // An image without a sprite has no such key in the dump.
    if (!sprite.empty()) entry["sprite"] = sprite;
}

// Returns whether the click was accepted, which is true even when no handler is bound.
bool Button::click() {
    if (!live() || !interactable) return false;
    // Copy: a handler may change the bindings (or the scene) while they run.
    auto bindings = onClick;
    for (auto& b : bindings) b.invoke();
    return true;
}

void Button::dumpState(nlohmann::json& entry) const {
    if (!label.empty()) entry["label"] = label;
}

void Toggle::setOn(bool on) {
    // Setting the state it already has runs no handlers; click passes the opposite state, so it
    // gets past this check.
    if (on == on_) return;
    on_ = on;
    auto bindings = onValueChanged;
    for (auto& b : bindings) b.invoke(on_);
}

bool Toggle::click() {
    if (!live() || !interactable) return false;
    setOn(!on_);
    return true;
}

void Toggle::dumpState(nlohmann::json& entry) const { entry["on"] = on_; }

// Stores the value without running handlers; std::clamp needs minValue to be no greater than
// maxValue.
void Slider::setValueWithoutNotify(float v) { value_ = std::clamp(v, minValue, maxValue); }

void Slider::setValue(float v) {
    float clamped = std::clamp(v, minValue, maxValue);
    // Compared after clamping: with a maximum of 1 and the value already 1, setting 5 runs no
    // handler.
    if (clamped == value_) return;
    value_ = clamped;
    auto bindings = onValueChanged;
    for (auto& b : bindings) b.invoke(value_);
}

void Slider::dumpState(nlohmann::json& entry) const { entry["value"] = jsonFloat(value_); }

void ScreenRect::layout(float screenWidth, float screenHeight) {
    // A positive relative size is a share of the screen, so 0.5 of a 1920 wide screen gives 960;
    // otherwise the fixed size is used.
    float w = relativeWidth > 0 ? relativeWidth * screenWidth : width;
    float h = relativeHeight > 0 ? relativeHeight * screenHeight : height;
    bool first = resolvedW_ < 0;
    bool changed = w != resolvedW_ || h != resolvedH_;
    resolvedW_ = w;
    resolvedH_ = h;
    // The new size is already stored here, so components told of the change can read it.
    if (!changed || first) return;
    for (auto& c : object().components())
        if (c->live()) c->onScreenRectChanged();
}

}  // namespace eng
