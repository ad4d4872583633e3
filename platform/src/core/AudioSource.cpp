/*
 * Follows playback by the clock instead of asking the output: play notes the unscaled time, and
 * isPlaying works out from length and pitch whether the sound is over. The output, if there is
 * one, is just told to start and stop.
 */
#include "eng/AudioSource.h"

#include <nlohmann/json.hpp>

#include "eng/Engine.h"

namespace eng {

void AudioSource::play() {
    ++plays_;
    if (!clip) return;
    playing_ = true;
    startedAt_ = engine().time().unscaledTime();
    if (auto* out = engine().audio().output()) out->play(*this);
}

void AudioSource::stop() {
    if (playing_)
        if (auto* out = engine().audio().output()) out->stop(*this);
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    // A 3 second clip at pitch 1.5 lasts 2 seconds. Lower pitches count as 0.01, which keeps the
    // division away from zero.
    double length = clip->duration / (pitch > 0.01f ? pitch : 0.01f);
    return engine().time().unscaledTime() - startedAt_ < length;
}

void AudioSource::onStarted() {
    if (playOnStart) play();
}

void AudioSource::gone() {
    // A one-shot may ring out after its object has gone; a loop would never end by itself.
    if (finishWhenGone && !loop) return;
    stop();
}

void AudioSource::onDisabled() {
    gone();
}

void AudioSource::onDestroyed() {
    gone();
}

void AudioSource::dumpState(nlohmann::json& entry) const {
    entry["clip"] = clip ? clip->name : "";
    entry["playing"] = isPlaying();
    entry["plays"] = plays_;
}

}  // namespace eng
