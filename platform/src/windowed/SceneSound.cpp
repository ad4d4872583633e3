/*
 * Gives each AudioSource a numbered mixer slot and keeps it in a map, so a later stop or replay
 * reaches the same channel. Playing loads the clip's file on first use, then starts it in that
 * slot; a file that fails is remembered and skipped. Ending the scene empties the map, as its keys
 * are addresses a later source could reuse.
 */
#include "SceneSound.h"

#include <filesystem>
#include "eng/AudioSource.h"

namespace eng::windowed {

SceneSound::SceneSound(SoundOutput& output, std::string soundsDir)
    : output_(output), soundsDir_(std::move(soundsDir)) {}

int SceneSound::slotFor(const AudioSource& source) {
    if (auto it = slots_.find(&source); it != slots_.end()) return it->second;
    // Slots of ended sounds are taken back only once 48 sources hold one; until then a silent
    // source keeps its number.
    if (static_cast<int>(slots_.size()) >= kSlots) {
        for (auto it = slots_.begin(); it != slots_.end();)
            it = output_.isPlaying(it->second) ? std::next(it) : slots_.erase(it);
    }
    std::set<int> taken;
    for (const auto& [s, slot] : slots_)
        taken.insert(slot);
    // The lowest free number wins: with 1, 2 and 4 taken, the new source gets 3.
    int slot = 1;
    while (taken.count(slot) && slot < kSlots)
        ++slot;
    // Every slot still sounding: the last one is cut off for the new sound.
    slots_[&source] = slot;
    return slot;
}

void SceneSound::play(const AudioSource& source) {
    if (!source.clip) return;
    const std::string& file = source.clip->file;
    if (missing_.count(file)) return;
    if (!output_.has(file)) {
        std::string error;
        if (!output_.load(file, (std::filesystem::path(soundsDir_) / file).string(), error)) {
            if (problem_.empty()) problem_ = error;
            missing_.insert(file);
            return;
        }
    }
    output_.play(slotFor(source), file, source.volume, source.loop, source.pitch);
}

void SceneSound::stop(const AudioSource& source) {
    if (auto it = slots_.find(&source); it != slots_.end()) output_.stop(it->second);
}

void SceneSound::setListenerVolume(float volume) {
    output_.setListenerVolume(volume);
}

void SceneSound::sceneEnded() {
    for (const auto& [source, slot] : slots_)
        if (output_.isLooping(slot)) output_.stop(slot);
    slots_.clear();
}

}  // namespace eng::windowed
