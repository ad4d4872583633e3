#pragma once
// Automatic fire (on the "AutoShot" panel, live only in automatic mode): while the player's
// view ray rests on a living creature or human enemy within the range of the weapon in hand,
// that weapon's trigger is held.
#include "eng/Component.h"

namespace eng::kits {

class PlayerWeapon;

class AutoTrigger : public Component {
public:
    static constexpr const char* kTypeName = "AutoTrigger";

    bool holding() const { return held_ != nullptr; }
    void onFrame() override;
    void onDisabled() override;

private:
    void release();
    PlayerWeapon* held_ = nullptr;
};

}  // namespace eng::kits
