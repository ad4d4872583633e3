#pragma once
// The busiest level for the frame benchmarks: wave level 10 of "snow green" with every
// creature of its first waves alive. The creatures reach the player within seconds and would
// end the level; keeping the player whole keeps all of them alive in every timed frame.
#include <string>

#include "GameSetup.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Statics.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/FirstPersonPlayer.h"

namespace bench {

// The game on the headless device: the build's content, a store in memory, no log echo.
struct HeadlessGame {
    eng::HeadlessDevice device;
    eng::Engine engine;
    app::GameSetup setup;

    HeadlessGame() : engine(config(), device), setup(engine) {
        engine.log().setEchoToStderr(false);
    }
    ~HeadlessGame() { eng::statics().resetAll(); }  // later benchmarks start clean
    static eng::EngineConfig config() {
        eng::EngineConfig cfg;
        cfg.useEnvironment = false;
        return cfg;
    }
    // "snow green" on this wave level (the level number is a process-wide static).
    void loadLevel(int levelNo) {
        eng::statics().resetAll();
        eng::statics().set("LevelsController.levelNo", std::to_string(levelNo));
        engine.loadFirstScene("snow green");
    }
};

// Level 10 sends 10 ground creatures, one a frame, and 6 flying ones, each after 5 to 15 s.
constexpr int kFirstWaves = 16;
constexpr int kMaxWarmUpFrames = 20 * 60;

inline int livingCreatures(eng::Engine& engine) {
    int n = 0;
    for (const auto& o : engine.scene().objects())
        if (const auto* c = o->get<eng::kits::CreatureAI>(); c && o->activeInScene() && !c->dead())
            ++n;
    return n;
}

inline void keepPlayerAlive(eng::Engine& engine) {
    if (eng::SceneObject* p = engine.find("Player"))
        if (auto* player = p->get<eng::kits::FirstPersonPlayer>())
            player->hitPoints = player->maxHitPoints;
}

// Runs frames until the first waves are all out: how many it took, or -1 if they never came.
inline int warmUpLevel(eng::Engine& engine) {
    int frames = 0;
    for (; livingCreatures(engine) < kFirstWaves; ++frames) {
        if (frames >= kMaxWarmUpFrames) return -1;
        keepPlayerAlive(engine);
        if (!engine.runFrame()) return -1;
    }
    return frames;
}

}  // namespace bench
