/*
 * Counts a decal's life down in frame time from each enabling, then gives it back to the pool, or
 * destroys it when there is no pool.
 */
#include "eng/kits/DecalFader.h"

#include "eng/Engine.h"
#include "eng/kits/ObjectPool.h"

namespace eng::kits {

void DecalFader::onEnabled() {
    left_ = lifeSeconds;
}

void DecalFader::onFrame() {
    left_ -= engine().time().frameTime();
    if (left_ > 0) return;
    if (ObjectPool* pool = ObjectPool::find(engine()))
        pool->giveBack(object(), poolIndex);
    else
        engine().destroy(&object());
}

}  // namespace eng::kits
