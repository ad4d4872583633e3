/*
 * Keeps a slider's value within its limits and runs the bound handlers when setValue really
 * changes it.
 */
#include "eng/Slider.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "eng/JsonFloat.h"

namespace eng {

void Slider::setValueWithoutNotify(float v) {
    value_ = std::clamp(v, minValue, maxValue);
}

void Slider::setValue(float v) {
    float clamped = std::clamp(v, minValue, maxValue);
    if (clamped == value_) return;
    value_ = clamped;
    // Handlers run from a copy, so one that edits the bindings does not disturb the loop.
    auto bindings = onValueChanged;
    for (auto& b : bindings)
        b.invoke(value_);
}

void Slider::dumpState(nlohmann::json& entry) const {
    entry["value"] = jsonFloat(value_);
}

}  // namespace eng
