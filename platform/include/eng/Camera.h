#pragma once
#include "eng/Component.h"

namespace eng {

// The view a device draws the scene from.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearPlane = 0.1f, farPlane = 500;
};

}  // namespace eng
