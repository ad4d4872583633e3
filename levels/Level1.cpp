#include "levels/Level1.h"

#include <algorithm>

#include "eng/Engine.h"
#include "foundation/PrefKeys.h"
#include "levels/InGamelevleGreen.h"
#include "levels/KitAdditions.h"

namespace game {

int Level1::SpawnCount = 0;
int Level1::totalEnimiesLenght = 0;

void Level1::onCreated() {
    SpawnCount = 4;
    isGreeterValue = false;
}

void Level1::onStarted() {
    eng::PreferenceStore& store = engine().store();
    if (store.getInt(keys::totalEnimiesLenght) <= 0) {
        store.setInt(keys::totalEnimiesLenght, static_cast<int>(enemies.size()));
        store.setInt(keys::currentIndexEnimies, 0);
    }
    int stored = store.getInt(keys::totalenemies);
    InGamelevleGreen::totalEnemies = stored >= 1 ? stored : 5;
    decidedAt_ = CreatureAI::death_counter;
}

void Level1::onFrame() {
    int d = CreatureAI::death_counter;
    // A whole batch killed in one frame takes the counter straight to the next multiple of 4:
    // any move since the last decision counts as a kill seen.
    if (d % 4 != 0 || d != decidedAt_) isGreeterValue = true;
    if (d % 4 == 0 && isGreeterValue) {
        // The batch in play is killed off: decide the next one.
        SpawnCount = std::min(InGamelevleGreen::totalEnemies - d, 4);
        isGreeterValue = false;
        CreatureAI::death_counter2 = 0;
        decidedAt_ = d;
    }
    // Started in every frame with creatures left; the late ones find the batch used up.
    if (SpawnCount >= 1) startRoutine(spawnAfter(3));
}

eng::Routine Level1::spawnAfter(float delay) {
    co_await eng::WaitSeconds{delay};
    if (SpawnCount < 1) co_return;
    --SpawnCount;
    int kind = engine().store().getInt(keys::currentIndexEnimies);
    // A bad roster index or spawn point creates nothing; the count has dropped anyway.
    if (kind < 0 || kind >= static_cast<int>(enemies.size()) || !enemies[kind]) co_return;
    if (SpawnCount >= static_cast<int>(points.size()) || !points[SpawnCount]) co_return;
    const eng::SceneObject& at = *points[SpawnCount];
    engine().instantiate(*enemies[kind], at.position(), at.rotation());
}

}  // namespace game
