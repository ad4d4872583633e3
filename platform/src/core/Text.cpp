/*
 * Writes the component's current text into its entry of the state dump.
 */
#include "eng/Text.h"

#include <nlohmann/json.hpp>

namespace eng {

void Text::dumpState(nlohmann::json& entry) const {
    entry["text"] = text;
}

}  // namespace eng
