#pragma once
// A mine ("Mine"): an explosive prop that also goes off when the player or a human enemy
// steps into its trigger.
#include "eng/kits/ExplosiveProp.h"

namespace eng::kits {

class LandMine : public ExplosiveProp {
public:
    static constexpr const char* kTypeName = "LandMine";
    LandMine() {
        hitPoints = 1;
        burstDelay = 0.05f;
    }
    void onTriggerEntered(const Contact& contact) override;
};

}  // namespace eng::kits
