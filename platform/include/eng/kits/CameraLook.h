#pragma once
// The mouse-look settings the player uses, shared for the whole run (statics
// "CameraLook.sensitivity" and "CameraLook.smoothSpeed").
namespace eng::kits {

class CameraLook {
public:
    // Degrees of turn per ten pixels of mouse movement.
    static float sensitivity;
    // Share (0..1] of the remaining turn taken each frame; 1 or more (or 0) is no smoothing.
    static float smoothSpeed;
};

}  // namespace eng::kits
