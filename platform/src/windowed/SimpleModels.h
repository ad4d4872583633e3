#pragma once
// The few models the game needs, made of built-in shapes and kept as data. A model stands on
// y = 0 (creatures, props) or is held along +z (the rifle); one unit is one metre.
#include <optional>
#include <string>
#include <vector>

#include "RenderFrame.h"

namespace eng::windowed {

struct ModelPart {
    Primitive shape = Primitive::Box;  // never Model
    Vec3 offset;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    float shade = 1;               // multiplies the draw's colour
    std::optional<Colour> colour;  // a fixed colour instead (eyes, a muzzle)
    // A part that moves (a leg, a wing) swings about `pivot` (relative to `offset`) around
    // `swingAxis` by up to `swing` degrees, `rate` times a second, `phase` degrees along.
    float swing = 0;
    Vec3 pivot;
    Vec3 swingAxis{1, 0, 0};
    float rate = 0;
    float phase = 0;
};

struct SimpleModel {
    std::string name;
    std::vector<ModelPart> parts;
};

class SimpleModels {
public:
    // The model with this exact name, or nullptr.
    static const SimpleModel* find(const std::string& name);
    static const std::vector<SimpleModel>& all();
};

}  // namespace eng::windowed
