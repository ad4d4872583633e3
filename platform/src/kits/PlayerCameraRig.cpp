/*
 * Leads from the object named "Main Camera" to its rig and on to the player. A missing link on the
 * way gives null.
 */
#include "eng/kits/PlayerCameraRig.h"

#include "eng/Engine.h"
#include "eng/kits/FirstPersonPlayer.h"

namespace eng::kits {

PlayerCameraRig* PlayerCameraRig::find(Engine& engine) {
    SceneObject* cam = engine.find("Main Camera");
    return cam ? cam->get<PlayerCameraRig>() : nullptr;
}

FirstPersonPlayer* PlayerCameraRig::playerComponent() const {
    return player ? player->get<FirstPersonPlayer>() : nullptr;
}

}  // namespace eng::kits
