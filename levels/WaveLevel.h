#pragma once
// The wave levels 2 to 10: a ground stream (one creature per frame, a wave of 10 after
// every 10 ground kills) and a flying stream (each creature after its own random delay, a
// wave of 5 after every 5 flying kills), up to per-level wave limits. The nine scripts are
// one behaviour; what differs is the script's row in the table of WaveLevel.cpp.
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
    bool groundWaveAllowed() const;
    bool flyingWaveAllowed() const;
    eng::Routine flyingSpawnAfter(float delay);
    int levelNumber_;
};

// The script of one level number, a distinct type for the registry.
template <int N>
class WaveLevelN : public WaveLevel {
public:
    WaveLevelN() : WaveLevel(N) {}
};

}  // namespace game
