#include "eng/AnimationPlayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "eng/Engine.h"

namespace eng {

bool AnimationPlayer::hasClip(const std::string& name) const {
    return std::find(clips.begin(), clips.end(), name) != clips.end();
}

bool AnimationPlayer::play(const std::string& name) {
    return crossFade(name, 0);
}

bool AnimationPlayer::crossFade(const std::string& name, float seconds) {
    if (!hasClip(name)) return false;
    // Asking for the clip that already plays lets it run on, as a player would expect.
    if (name == current_) return true;
    current_ = name;
    startedAt_ = engine().time().gameTime();
    fade_ = seconds > 0 ? seconds : 0;
    return true;
}

void AnimationPlayer::onStarted() {
    if (!playOnStart.empty()) play(playOnStart);
}

void AnimationPlayer::dumpState(nlohmann::json& entry) const {
    entry["animation"] = current_;
}

}  // namespace eng
