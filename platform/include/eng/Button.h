#pragma once
#include <string>
#include <vector>

#include "eng/Component.h"
#include "eng/HandlerBinding.h"

namespace eng {

// A button; a click calls its bindings in order.
class Button : public Component {
public:
    std::string label;
    bool interactable = true;
    std::vector<HandlerBinding> onClick;

    // A press by the player (or a scenario): does nothing unless live and interactable.
    bool click();
    void dumpState(nlohmann::json& entry) const override;
};

}  // namespace eng
