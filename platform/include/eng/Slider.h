#pragma once
#include <vector>

#include "eng/Component.h"
#include "eng/HandlerBinding.h"

namespace eng {

// A slider between min and max. Change bindings fire as for Toggle.
class Slider : public Component {
public:
    float minValue = 0, maxValue = 1;
    bool interactable = true;
    std::vector<HandlerBinding> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);  // clamped to min..max
    void setValueWithoutNotify(float v);
    void dumpState(nlohmann::json& entry) const override;

private:
    friend void registerSlider(class Registry&);
    float value_ = 0;
};

}  // namespace eng
