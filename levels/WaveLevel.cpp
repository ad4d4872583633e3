#include "levels/WaveLevel.h"

#include <string>

#include "eng/Engine.h"
#include "eng/kits/CreatureAI.h"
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

bool WaveLevel::waveAllowed(int waves, int limit) const {
    return hasFixedLimits(levelNumber_) ? waves == 1 : waves < limit;
}

int WaveLevel::wavesToCome(int counter, int waves, int limit, int available, int size) const {
    int coming = 0;
    for (; waveAllowed(waves, limit); ++waves) {
        const int toNext = size - counter % size;  // a counter at a multiple needs a whole wave
        if (available < toNext) break;
        available += size - toNext;
        coming += size;
        counter = 0;
    }
    return coming;
}

void WaveLevel::keepTargetReachable() {
    constexpr int kGroundWave = 10, kFlyingWave = 5;
    const int needed = InGamelevleGreen::totalEnemies - CreatureAI::death_counter;
    const int flyingPending = FlyingSpawnCount + flyingInFlight_;
    if (needed <= 0 || SpawnCount + flyingPending >= needed) return;
    int ground = 0, flying = 0, other = 0;
    for (const eng::kits::CreatureAI* c : eng::kits::CreatureAI::all()) {
        const eng::SceneObject* o = &c->object();
        if (c->dead() || o->destroyPending() || !o->activeInScene()) continue;
        if (o->name() == "LowPoly(Clone)")
            ++ground;
        else if (o->name() == "redmob(Clone)")
            ++flying;
        else
            ++other;
    }
    auto supply = [&] {
        const int g = ground + SpawnCount, f = flying + FlyingSpawnCount + flyingInFlight_;
        return other + g + f +
               wavesToCome(CreatureAI::death_counter2, counterout, Walkcounterout, g, kGroundWave) +
               wavesToCome(CreatureAI::redmobdeath_counter2, counterIn, FlycounterIn, f,
                           kFlyingWave);
    };
    // A wave of the usual size, started as a wave starts; it counts toward no wave limit.
    while (supply() < needed) {
        if (enemies && points) {
            SpawnCount += kGroundWave;
            isGreeterValue = false;
            CreatureAI::death_counter2 = 0;
        } else if (Flyingenemies && Flyingpoints) {
            FlyingSpawnCount += kFlyingWave;
            FlyingisGreeterValue = false;
            CreatureAI::redmobdeath_counter2 = 0;
        } else {
            return;  // nothing this level could send
        }
    }
}

void WaveLevel::onFrame() {
    // Ground stream.
    int g = CreatureAI::death_counter2;
    if (g % 10 != 0 && !isGreeterValue && waveAllowed(counterout, Walkcounterout))
        isGreeterValue = true;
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
    if (r % 5 == 0 && FlyingisGreeterValue && waveAllowed(counterIn, FlycounterIn)) {
        FlyingSpawnCount = 5;
        FlyingisGreeterValue = false;
        CreatureAI::redmobdeath_counter2 = 0;
        counterIn += 1;
        engine().logLine("counterIn: " + std::to_string(counterIn));
    }

    keepTargetReachable();
}

eng::Routine WaveLevel::flyingSpawnAfter(float delay) {
    // The count drops at once, so one routine starts per frame until it is used up.
    --FlyingSpawnCount;
    ++flyingInFlight_;
    co_await eng::WaitSeconds{delay};
    --flyingInFlight_;
    spawnAt(engine(), Flyingenemies, Flyingpoints);
}

}  // namespace game
