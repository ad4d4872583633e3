/*
 * Keeps the listener volume between 0 and 1, passing it to the output if one is attached, and
 * finds clips by name, giving null for an unknown one.
 */
#include "eng/Audio.h"

#include <algorithm>

namespace eng {

void Audio::setListenerVolume(float v) {
    listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (output_) output_->setListenerVolume(listenerVolume_);
}

const AudioClip* Audio::clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace eng
