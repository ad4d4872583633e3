/*
 * Writes an image's fill, color and sprite into a JSON entry, omitting the sprite key when it is
 * empty.
 */
#include "eng/Image.h"

#include <nlohmann/json.hpp>

#include "eng/JsonFloat.h"

namespace eng {

void Image::dumpState(nlohmann::json& entry) const {
    entry["fill"] = jsonFloat(fillAmount);
    entry["color"] = {jsonFloat(color.r), jsonFloat(color.g), jsonFloat(color.b),
                      jsonFloat(color.a)};
    if (!sprite.empty()) entry["sprite"] = sprite;
}

}  // namespace eng
