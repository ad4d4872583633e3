#include "eng/Button.h"

#include <nlohmann/json.hpp>

namespace eng {

bool Button::click() {
    if (!live() || !interactable) return false;
    // Copy: a handler may change the bindings (or the scene) while they run.
    auto bindings = onClick;
    for (auto& b : bindings)
        b.invoke();
    return true;
}

void Button::dumpState(nlohmann::json& entry) const {
    if (!label.empty()) entry["label"] = label;
}

}  // namespace eng
