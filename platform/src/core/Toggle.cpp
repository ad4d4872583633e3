/*
 * Holds an on/off state that an accepted click flips, running the bound handlers only when the
 * state really changes.
 */
#include "eng/Toggle.h"

#include <nlohmann/json.hpp>

namespace eng {

void Toggle::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    auto bindings = onValueChanged;
    for (auto& b : bindings)
        b.invoke(on_);
}

bool Toggle::click() {
    if (!live() || !interactable) return false;
    setOn(!on_);
    return true;
}

void Toggle::dumpState(nlohmann::json& entry) const {
    entry["on"] = on_;
}

}  // namespace eng
