#pragma once
// Plays a parsed scenario into a running engine, frame by frame: applies the lines due in each
// frame and writes the dumps asked for after it. Both runners use it: the headless one for
// tests and CI, the windowed one for screenshots of a scene a scenario has set up. The lines
// act as the player does, from the engine's input feed (Engine::setInputFeed): after the
// frame's input and clock, so a key line is "pressed" in its frame and a click starts its
// waits on that frame's clock, as in the window.
#include <memory>
#include <string>
#include <vector>

#include "Scenario.h"
#include "StateDump.h"
#include "eng/Input.h"

namespace eng {
class Engine;
}

namespace app {

// What stops a run: the exit code and the message, which names the place.
struct RunFailure {
    int code;
    std::string message;
};

class ScenarioPlayer {
public:
    // `path` names the file in messages. Throws RunFailure (2) when it cannot be read or
    // parsed; an empty path plays nothing.
    ScenarioPlayer(eng::Engine& engine, const std::string& path, const ScenarioVerbs& verbs,
                   const StateDump& dump);

    // In frame `frame` (0-based, counted over the whole run), from the engine's input feed:
    // the lines now due. Throws RunFailure (3) naming a line that cannot be carried out.
    void duringFrame(long frame);
    // After that frame: the dumps its lines asked for. Throws RunFailure (2).
    void afterFrame();
    bool empty() const { return lines_.empty(); }
    bool finished() const { return next_ >= lines_.size(); }

private:
    RunFailure lineFailure(const ScenarioLine& l, const std::string& message) const;
    // Checks what can be checked before the run: the verb exists, and the runner's own verbs
    // have their arguments. Objects and values are checked when the line is due.
    void checkLine(const ScenarioLine& l) const;

    eng::Engine& engine_;
    std::string path_;
    const ScenarioVerbs& verbs_;
    const StateDump& dump_;
    std::vector<ScenarioLine> lines_;
    size_t next_ = 0;
    long sceneStart_ = 0;     // the frame at which the running scene had its first frame
    long base_ = 0;           // scenario frame numbers count from here
    long waitingSince_ = -1;  // frame at which the current wait began
    uint64_t sceneLoads_ = 0;
    std::vector<eng::Key> held_;  // down by key lines (press: for one frame)
    std::vector<eng::Key> releaseNext_;
    std::vector<const ScenarioLine*> dumpsAfter_;
};

}  // namespace app
