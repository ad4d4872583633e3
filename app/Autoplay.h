#pragma once
// The bot of `--autoplay[=LEVELS]`: it plays a level scene through the player's own input.
// Each frame, from the engine's input feed (where a player's clicks land), the bot turns toward the
// nearest living creature in sight and holds the trigger (the weapon reloads when empty), walks
// toward the nearest one when none is in sight, and presses the cleared dialog's next-level button.
// It stops at the LEVELS-th cleared dialog without pressing it, and at a failure.
#include <chrono>
#include <string>

namespace eng {
class Engine;
}

namespace app {

class Autoplay {
public:
    Autoplay(eng::Engine& engine, int levels);

    // From the engine's input feed: reads the scene and sets this frame's input.
    void duringFrame();
    // After each frame: counts kills.
    void afterFrame();
    bool finished() const { return finished_; }
    // One JSON line: levels cleared, kills, coins, failures, frames, game and wall seconds.
    std::string summaryLine() const;

private:
    void play();
    void releaseInput();

    eng::Engine& engine_;
    int levels_;
    int cleared_ = 0;
    int failures_ = 0;
    long kills_ = 0;
    long frames_ = 0;
    int lastKillCounter_ = 0;
    bool clearedShown_ = false;  // the cleared dialog seen up in the last frame
    bool finished_ = false;
    std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace app
