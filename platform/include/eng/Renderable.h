#pragma once
#include <string>

#include "eng/Color.h"
#include "eng/Component.h"
#include "eng/Math.h"

namespace eng {

// What a windowed device draws for an object: a primitive ("box", "sphere", "capsule",
// "cylinder", "plane") or a named model, in a colour, scaled by `size` on top of the
// object's own scale. Headless runs ignore it.
class Renderable : public Component {
public:
    std::string mesh = "box";
    Color color{0.7f, 0.7f, 0.7f, 1};
    Vec3 size{1, 1, 1};
    Vec3 offset;  // from the object's position, in its own axes
};

}  // namespace eng
