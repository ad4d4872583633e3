#include "levels/WaveLevel.h"

#include <string>

#include "eng/Engine.h"
#include "levels/InGamelevleGreen.h"
#include "levels/KitAdditions.h"
#include "levels/LevelsController.h"

namespace game {

namespace {
// The one difference between the scripts: level 4 ignores its scene limits and sends one
// extra ground wave and one extra flying wave.
bool hasFixedLimits(int levelNumber) {
    return levelNumber == 4;
}

void spawnAt(eng::Engine& engine, const eng::ObjectTemplate* what, const eng::SceneObject* where) {
    // A missing template or spawn point creates nothing.
    if (what && where) engine.instantiate(*what, where->position(), where->rotation());
}
}  // namespace

void WaveLevel::onCreated() {
    if (LevelsController::levelNo == levelNumber_) {
        InGamelevleGreen::totalEnemies = totalEnemy;
        engine().logLine("total enemies " + std::to_string(totalEnemy) +
                         " and killed: " + std::to_string(CreatureAI::death_counter));
    }
    counterIn = 1;
    counterout = 1;
}

bool WaveLevel::groundWaveAllowed() const {
    return hasFixedLimits(levelNumber_) ? counterout == 1 : counterout < Walkcounterout;
}

bool WaveLevel::flyingWaveAllowed() const {
    return hasFixedLimits(levelNumber_) ? counterIn == 1 : counterIn < FlycounterIn;
}

void WaveLevel::onFrame() {
    // Ground stream.
    int g = CreatureAI::death_counter2;
    if (g % 10 != 0 && !isGreeterValue && groundWaveAllowed()) isGreeterValue = true;
    if (g % 10 == 0 && isGreeterValue) {
        SpawnCount = 10;
        isGreeterValue = false;
        CreatureAI::death_counter2 = 0;
        counterout += 1;
    }
    if (SpawnCount >= 1) {
        spawnAt(engine(), enemies, points);
        --SpawnCount;
    }

    // Flying stream.
    if (FlyingSpawnCount >= 1)
        startRoutine(flyingSpawnAfter(engine().random().rangeFloat(minTime, maxTime)));
    int r = CreatureAI::redmobdeath_counter2;
    if (r % 5 != 0) FlyingisGreeterValue = true;
    if (r % 5 == 0 && !FlyingisGreeterValue) return;
    if (r % 5 == 0 && FlyingisGreeterValue && flyingWaveAllowed()) {
        FlyingSpawnCount = 5;
        FlyingisGreeterValue = false;
        CreatureAI::redmobdeath_counter2 = 0;
        counterIn += 1;
        engine().logLine("counterIn: " + std::to_string(counterIn));
    }
}

eng::Routine WaveLevel::flyingSpawnAfter(float delay) {
    // The count drops at once, so one routine starts per frame until it is used up.
    --FlyingSpawnCount;
    co_await eng::WaitSeconds{delay};
    spawnAt(engine(), Flyingenemies, Flyingpoints);
}

}  // namespace game
