/*
 * Parses the whole scenario and checks its lines before the first frame, then walks them with one
 * cursor, next_, that only moves forward. Each frame takes two calls in order: duringFrame applies
 * the due lines and queues pointers to the dump lines, and afterFrame writes those dumps once the
 * frame's work is done. Line frame numbers count from base_, which a met wait moves to the start
 * of the running scene. Problems leave as RunFailure.
 */
#include "ScenarioPlayer.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "eng/Engine.h"

namespace app {
namespace {
// A `wait scene` that sees no such scene for this many frames fails.
constexpr long kWaitLimit = 100000;

std::string readText(const std::string& path) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fails only when read, so it is caught here.
    // The error_code form does not throw for a missing path, which falls through to the open
    // check.
    if (std::filesystem::is_directory(path, ec)) throw RunFailure{2, path + ": is a folder"};
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RunFailure{2, path + ": cannot be read"};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

ScenarioPlayer::ScenarioPlayer(eng::Engine& engine, const std::string& path,
                               const ScenarioVerbs& verbs, const StateDump& dump)
    : engine_(engine), path_(path), verbs_(verbs), dump_(dump) {
    if (!path.empty()) {
        std::string text = readText(path);
        try {
            lines_ = parseScenario(text, path);
        } catch (const std::runtime_error& e) {
            throw RunFailure{2, e.what()};
        }
        for (const ScenarioLine& l : lines_)
            checkLine(l);
    }
    sceneLoads_ = engine.sceneLoadCount();
}

RunFailure ScenarioPlayer::lineFailure(const ScenarioLine& l, const std::string& m) const {
    return {3, path_ + ":" + std::to_string(l.lineNo) + ": " + m + " (" + l.text + ")"};
}

void ScenarioPlayer::checkLine(const ScenarioLine& l) const {
    if (l.isWait) return;
    if (l.verb == "dump") {
        if (l.args.size() != 1) throw lineFailure(l, "dump takes a file name or -");
    } else if (l.verb == "key") {
        if (l.args.size() != 2 || !eng::keyFromName(l.args[0]))
            throw lineFailure(l, "key takes a key name and down, up or press");
        if (l.args[1] != "down" && l.args[1] != "up" && l.args[1] != "press")
            throw lineFailure(l, "key takes down, up or press");
    } else if (!verbs_.find(l.verb)) {
        throw lineFailure(l, "no such verb \"" + l.verb + "\"");
    }
}

void ScenarioPlayer::duringFrame(long frame) {
    // Comes before the lines, so a wait met in this frame already sees the new scene's start.
    if (engine_.sceneLoadCount() != sceneLoads_) {
        sceneLoads_ = engine_.sceneLoadCount();
        sceneStart_ = frame;
    }
    // Ends last frame's presses before the held keys are set again below; otherwise a press would
    // stay down.
    for (eng::Key k : releaseNext_) {
        engine_.input().setKey(k, false);
        std::erase(held_, k);
    }
    releaseNext_.clear();
    // The window sets every key from the keyboard each frame: the scenario's stay down.
    for (eng::Key k : held_)
        engine_.input().setKey(k, true);

    while (next_ < lines_.size()) {
        const ScenarioLine& l = lines_[next_];
        if (l.isWait) {
            if (engine_.sceneName() != l.waitScene) {
                if (waitingSince_ < 0) waitingSince_ = frame;
                // A wait begun at frame 10 still holds at frame 100010 and fails at 100011.
                if (frame - waitingSince_ > kWaitLimit)
                    throw lineFailure(l, "the scene never came");
                break;
            }
            waitingSince_ = -1;
            // If the scene began at frame 120 and the wait is met at 130, base_ is 120, and a
            // following line for frame 5 is already due.
            base_ = sceneStart_;
            ++next_;
            continue;
        }
        if (l.frame > frame - base_) break;
        if (l.verb == "dump") {
            dumpsAfter_.push_back(&l);
        } else if (l.verb == "key") {
            eng::Key k = *eng::keyFromName(l.args[0]);  // checked with the file
            const bool down = l.args[1] != "up";
            engine_.input().setKey(k, down);
            // Keeps a key in held_ at most once, however many down lines name it.
            std::erase(held_, k);
            if (down) held_.push_back(k);
            if (l.args[1] == "press") releaseNext_.push_back(k);
        } else {
            std::string err = (*verbs_.find(l.verb))(engine_, l.args);
            if (!err.empty()) throw lineFailure(l, err);
        }
        ++next_;
    }
}

void ScenarioPlayer::afterFrame() {
    for (const ScenarioLine* l : dumpsAfter_)
        if (!dump_.write(engine_, l->args[0]))
            throw lineFailure(*l, l->args[0] + ": cannot be written");
    dumpsAfter_.clear();
}

}  // namespace app
