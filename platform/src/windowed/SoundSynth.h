#pragma once
// The game's sound effects and music loop, made from code so the repository carries no audio
// files: 22050 Hz, mono, 16-bit, and the same bytes on every run.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::windowed {

class SoundSynth {
public:
    static constexpr int kSampleRate = 22050;

    // "click", "gunshot", "reload", "creature_growl", "creature_hit", "creature_death",
    // "music_loop", "coin", "explosion", "rocket_launch", "npc_death".
    static const std::vector<std::string>& names();
    // The samples of a named sound; empty for a name it does not know.
    static std::vector<int16_t> make(const std::string& name);
    // A complete RIFF/WAVE file holding the samples.
    static std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples);
    static bool writeWav(const std::string& path, const std::vector<int16_t>& samples,
                         std::string& error);
};

}  // namespace eng::windowed
