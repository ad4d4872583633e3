#pragma once
// Plays named clips on its object: one at a time, switched at once (play) or blended over a
// number of seconds (crossFade). A headless run draws nothing and only keeps which clip is
// playing, or being faded to; the window may pose a model after it.
#include <string>
#include <vector>

#include "eng/Component.h"

namespace eng {

class AnimationPlayer : public Component {
public:
    std::vector<std::string> clips;  // the clips this object has
    std::string playOnStart;         // empty: none

    bool hasClip(const std::string& name) const;
    // Both refuse (return false, change nothing) a clip the object does not have.
    bool play(const std::string& name);
    bool crossFade(const std::string& name, float seconds);
    // The clip playing or faded to; empty before the first.
    const std::string& current() const { return current_; }
    // Game time the current clip began, and the length of the fade into it (0: none).
    double startedAt() const { return startedAt_; }
    float fadeSeconds() const { return fade_; }

    void onStarted() override;
    void dumpState(nlohmann::json& entry) const override;

private:
    std::string current_;
    double startedAt_ = 0;
    float fade_ = 0;
};

}  // namespace eng
