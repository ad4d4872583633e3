#pragma once
#include <string>
#include <vector>

#include "eng/Component.h"
#include "eng/HandlerBinding.h"

namespace eng {

// An on/off switch. Its change bindings fire whenever the state changes, also when code
// changes it, and not when it is set to the state it already has.
class Toggle : public Component {
public:
    std::string label;
    bool interactable = true;
    std::vector<HandlerBinding> onValueChanged;

    bool isOn() const { return on_; }
    void setOn(bool on);
    void setOnWithoutNotify(bool on) { on_ = on; }
    bool click();  // flips it, as a tap does
    void dumpState(nlohmann::json& entry) const override;

private:
    friend void registerToggle(class Registry&);
    bool on_ = false;
};

}  // namespace eng
