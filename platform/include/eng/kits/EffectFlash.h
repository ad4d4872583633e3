#pragma once
// A short-lived effect (the explosion): it knows how far through its `seconds` of game time it
// is, so the window can grow it to `maxRadius` and fade it out. Headless runs only keep time.
#include "eng/Component.h"

namespace eng::kits {

class EffectFlash : public Component {
public:
    static constexpr const char* kTypeName = "EffectFlash";
    float seconds = 2;
    float maxRadius = 4;

    // 0 when it appears, 1 at its end.
    float progress() const;
    void onEnabled() override;

private:
    double bornAt_ = 0;
};

}  // namespace eng::kits
