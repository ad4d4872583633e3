#include "menus/DestroyConvas.h"

#include "eng/ClipAnimation.h"
#include "eng/Engine.h"
#include "menus/MenuParts.h"

namespace game {

namespace {
constexpr double kDestroyDelay = 7;  // game seconds
}

void DestroyConvas::onFrame() {
    if (!anim || anim->enabled()) return;
    setActiveIfSet(convas, false);
    // Once: the first call fixes when the object goes.
    if (destroying_) return;
    destroying_ = true;
    engine().destroy(&object(), kDestroyDelay);
}

}  // namespace game
