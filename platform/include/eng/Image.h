#pragma once
#include <string>

#include "eng/Color.h"
#include "eng/Component.h"

namespace eng {

// An image: a sprite by name, a colour, and a fill amount (0..1) for bars.
class Image : public Component {
public:
    std::string sprite;
    Color color{1, 1, 1, 1};
    float fillAmount = 1;
    bool filled = false;  // drawn as a bar filled to fillAmount
    void dumpState(nlohmann::json& entry) const override;
};

}  // namespace eng
