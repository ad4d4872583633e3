#pragma once
// The wave levels 2 to 10: a ground stream (one creature per frame, a wave of 10 after
// every 10 ground kills) and a flying stream (each creature after its own random delay, a
// wave of 5 after every 5 flying kills), up to per-level wave limits. The nine scripts are
// one behaviour; what differs is the script's row in the table of WaveLevel.cpp.
//
// A level must always be able to end: while the kill target is not met, the creatures alive
// plus those the streams will still send never fall short of the kills still needed. When
// they would (the waves are used up, kills were made in the cleared delay, or two kills in
// one frame skipped a wave), an extra ground wave of 10 comes at once.
#include "eng/Component.h"

namespace eng {
class ObjectTemplate;
class SceneObject;
}  // namespace eng

namespace game {

class WaveLevel : public eng::Component {
public:
    int FlycounterIn = 0;    // flying waves start while counterIn is below it
    int Walkcounterout = 0;  // ground waves are armed while counterout is below it
    int totalEnemy = 0;      // kill target of this level
    float minTime = 5;
    float maxTime = 15;
    bool isGreeterValue = false;  // ground stream armed
    int counterIn = 1;
    int counterout = 1;
    const eng::ObjectTemplate* enemies = nullptr;  // "LowPoly"
    eng::SceneObject* points = nullptr;
    const eng::ObjectTemplate* Flyingenemies = nullptr;  // "redmob"
    eng::SceneObject* Flyingpoints = nullptr;
    int SpawnCount = 0;
    int FlyingSpawnCount = 0;
    bool FlyingisGreeterValue = false;

    int levelNumber() const { return levelNumber_; }

    void onCreated() override;
    void onFrame() override;

protected:
    explicit WaveLevel(int levelNumber) : levelNumber_(levelNumber) {}

private:
    // Whether a wave may start with `waves` (counterout or counterIn) at this limit.
    bool waveAllowed(int waves, int limit) const;
    // Creatures the waves will still bring if `available` creatures of the stream are killed
    // one at a time from the wave counter `counter`, with `waves` started so far.
    int wavesToCome(int counter, int waves, int limit, int available, int size) const;
    // Sends an extra ground wave (or flying, without a ground template) while the kill
    // target could not be met with what is alive and to come.
    void keepTargetReachable();
    eng::Routine flyingSpawnAfter(float delay);
    int levelNumber_;
    int flyingInFlight_ = 0;  // flying routines started that have not created theirs yet
};

// The script of one level number, a distinct type for the registry.
template <int N>
class WaveLevelN : public WaveLevel {
public:
    WaveLevelN() : WaveLevel(N) {}
};

}  // namespace game
