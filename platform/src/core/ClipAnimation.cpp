/*
 * Counts frame time up to a set length and then, if asked to, disables its own component. A call
 * to play during a run is ignored, so it does not start the run over.
 */
#include "eng/ClipAnimation.h"

#include <nlohmann/json.hpp>

#include "eng/Engine.h"
#include "eng/JsonFloat.h"

namespace eng {

void ClipAnimation::play() {
    if (playing_) return;
    playing_ = true;
    elapsed_ = 0;
}

void ClipAnimation::onStarted() {
    if (playOnStart) play();
}

void ClipAnimation::onFrame() {
    if (!playing_) return;
    elapsed_ += engine().time().frameTime();
    if (elapsed_ < length) return;
    elapsed_ = length;
    playing_ = false;
    if (disableAtEnd) setEnabled(false);
}

void ClipAnimation::dumpState(nlohmann::json& entry) const {
    entry["anim_playing"] = playing_;
    entry["anim_enabled"] = enabled();
}

}  // namespace eng
