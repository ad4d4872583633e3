#pragma once
// The bot of `--autoplay[=LEVELS]`: it plays a level scene through the player's own input.
// Each frame, from the engine's input feed (where a player's clicks land), the bot turns toward the
// nearest living creature in sight and holds the trigger (the weapon reloads when empty), steps
// back from creatures that come close, walks toward the nearest one when none is in sight, holds
// its best gun and fetches ammunition for it, and presses the cleared dialog's next-level button.
// A lost level is played again through the failed dialog's restart button. The bot stops at the
// LEVELS-th cleared dialog without pressing it, or gives up after kFailuresInRow failures in a
// row on the same level.
#include <chrono>
#include <cstdint>
#include <string>

#include <vector>

#include "eng/Input.h"
#include "eng/Math.h"

namespace eng {
class Engine;
namespace kits {
class CreatureAI;
class FirstPersonPlayer;
}  // namespace kits
}  // namespace eng

namespace app {

class Autoplay {
public:
    static constexpr int kFailuresInRow = 5;

    Autoplay(eng::Engine& engine, int levels);

    // From the engine's input feed: reads the scene and sets this frame's input.
    void duringFrame();
    // After each frame: counts kills.
    void afterFrame();
    bool finished() const { return finished_; }
    // One JSON line: levels cleared, kills, coins, failures, whether it gave up, frames, game
    // and wall seconds.
    std::string summaryLine() const;

private:
    void play();
    void releaseInput();
    bool playerDead() const;
    // Walks to the nearest ammunition box and uses it; false when the level has none.
    bool fetchAmmo(eng::kits::FirstPersonPlayer& player);
    // Down for this frame; the next frame lets it up.
    void press(eng::Key key);
    // Where to step to keep creatures further than `distance` (metres) away: a unit vector on
    // the ground, or zero when none is that close.
    eng::Vec3 keepAway(const eng::kits::FirstPersonPlayer& player, float distance) const;

    static constexpr float kKeepDistance = 4;    // metres, while shooting
    static constexpr float kReloadDistance = 8;  // metres, while the weapon reloads

    eng::Engine& engine_;
    int levels_;
    int cleared_ = 0;
    int failures_ = 0;
    int failuresInRow_ = 0;  // since the last cleared level
    bool gaveUp_ = false;
    uint64_t attemptLoad_ = 0;     // the scene load of the attempt being played
    bool attemptFailed_ = false;   // its failure counted
    bool restartPending_ = false;  // restart pressed, the scene not yet loaded again
    long kills_ = 0;
    long frames_ = 0;
    int lastKillCounter_ = 0;
    bool clearedShown_ = false;  // the cleared dialog seen up in the last frame
    bool finished_ = false;
    std::vector<eng::Key> keysDown_;
    struct Candidate {
        float distance;  // from the eyes to where the bot would aim
        const eng::kits::CreatureAI* creature;
    };
    std::vector<Candidate> candidates_;  // kept between frames for its storage
    std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace app
