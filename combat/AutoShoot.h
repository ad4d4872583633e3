#pragma once
// The fire-mode switch: manual fire shows the shoot button, automatic fire shows the
// auto-fire panel instead. The mode is stored under "Mode" as "Auto" or "Manual".
#include <string>

#include "eng/Component.h"

namespace game {

class AutoShoot : public eng::Component {
public:
    eng::SceneObject* manuaals = nullptr;   // shown in manual mode
    eng::SceneObject* AutoShot = nullptr;   // shown in automatic mode
    eng::SceneObject* Shoot_btn = nullptr;  // shown in manual mode only
    int i = 0;

    // The button in manual mode: switches to automatic fire.
    void Manual();
    // The button in automatic mode: switches to manual fire.
    void AutoMaticShot();
    void onStarted() override;

private:
    void store(const std::string& mode);
    // Shows "Auto" or "Manual"; any other text shows nothing.
    void show(const std::string& mode);
};

}  // namespace game
