/*
 * Holds a label's string, colour and size as public fields, so writes notify nothing.
 */
#pragma once
#include <string>

#include "eng/Color.h"
#include "eng/Component.h"

namespace eng {

// A text label.
class Text : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 24;
    void dumpState(nlohmann::json& entry) const override;
};

}  // namespace eng
