/*
 * Gives the shared look settings their storage and starting values.
 */
#include "eng/kits/CameraLook.h"

namespace eng::kits {

float CameraLook::sensitivity = 4.0f;
float CameraLook::smoothSpeed = 0.35f;

}  // namespace eng::kits
