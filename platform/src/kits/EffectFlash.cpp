/*
 * Tells how far a flash has run, from 0 at enabling to 1 once its length in game time has passed.
 */
#include "eng/kits/EffectFlash.h"

#include <algorithm>

#include "eng/Engine.h"

namespace eng::kits {

void EffectFlash::onEnabled() {
    bornAt_ = engine().time().gameTime();
}

float EffectFlash::progress() const {
    // A zero, negative or NaN length counts as finished.
    if (!(seconds > 0)) return 1;
    const double t = (engine().time().gameTime() - bornAt_) / seconds;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

}  // namespace eng::kits
