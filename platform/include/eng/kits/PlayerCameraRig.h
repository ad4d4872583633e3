#pragma once
// On "Main Camera": the player object the camera belongs to, for code that starts from
// the camera (a rocket finding the player's effects).
#include "eng/Component.h"

namespace eng::kits {

class FirstPersonPlayer;

class PlayerCameraRig : public Component {
public:
    static constexpr const char* kTypeName = "PlayerCameraRig";
    SceneObject* player = nullptr;

    // The rig of the scene's "Main Camera", or nullptr.
    static PlayerCameraRig* find(Engine& engine);
    FirstPersonPlayer* playerComponent() const;
};

}  // namespace eng::kits
