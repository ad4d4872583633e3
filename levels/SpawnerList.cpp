#include "levels/SpawnerList.h"

#include "eng/Engine.h"

namespace game {

int SpawnerList::amountThings = 0;

void SpawnerList::onFrame() {
    if (amountThings < 1 || spawns.empty()) return;
    int i = engine().random().rangeInt(0, static_cast<int>(spawns.size()));
    // A missing template or point places nothing; the count still drops.
    if (Bone && spawns[i])
        engine().instantiate(*Bone, spawns[i]->position(), spawns[i]->rotation());
    --amountThings;
}

}  // namespace game
