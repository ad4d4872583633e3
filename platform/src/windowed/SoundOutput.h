#pragma once
// Sound through SDL2_mixer: WAV clips loaded by name, one mixer channel for each audio source
// of the scene, a listener volume over all of them and one looping music track.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace eng::windowed {

// Resamples interleaved 16-bit frames so they play `pitch` times as fast (linear between
// neighbouring frames). A pitch that is not a positive number leaves the frames as they are.
std::vector<int16_t> resampleFrames(const std::vector<int16_t>& samples, int channels, float pitch);

class SoundOutput {
public:
    // Opens the audio device, or returns nothing with a one-line reason.
    static std::unique_ptr<SoundOutput> open(std::string& error);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Loads one clip under `name`, replacing a clip of that name.
    bool load(const std::string& name, const std::string& path, std::string& error);
    // Loads every .wav of a folder under its file name without the extension. Files that do
    // not load are listed in `problems` and the rest still load. Returns the count loaded.
    int loadFolder(const std::string& folder, std::vector<std::string>& problems);
    bool has(const std::string& name) const { return clips_.count(name) != 0; }

    // Plays a clip for an audio source, cutting off what that source played before. A pitch
    // other than 1 plays the clip faster and higher (or slower and lower), so it also lasts
    // its length divided by the pitch, as the engine counts it.
    bool play(int source, const std::string& clip, float volume = 1, bool loop = false,
              float pitch = 1);
    void stop(int source);
    bool isPlaying(int source) const;
    // Whether the source's sound is a looping one that still plays.
    bool isLooping(int source) const;
    void setVolume(int source, float volume);

    void setListenerVolume(float volume);
    float listenerVolume() const { return listener_; }

    // Focus loss pauses everything, music included; regaining it resumes. While out of focus
    // no sound is heard starting: a one-shot clip is dropped (play returns false), a looping
    // one or the music starts paused and is heard with the rest when focus comes back.
    void setFocused(bool focused);
    bool focused() const { return focused_; }

    bool playMusic(const std::string& clip, float volume = 1);
    void stopMusic();
    bool musicPlaying() const;

    // How many copies of clips at other pitches are kept for playing again.
    size_t pitchedCopies() const { return pitched_.size(); }

private:
    SoundOutput() = default;
    struct Source {
        int channel;
        float volume;
        bool loop = false;
    };
    int channelFor(int source);
    void applyVolume(int channel, float volume) const;
    bool startOn(int channel, Mix_Chunk* chunk, bool loop);
    // The clip at a pitch, made once per clip and hundredth of a pitch. The copies made last
    // are kept for playing again, up to a budget of memory; the longest unplayed go first,
    // never one that a channel still plays.
    Mix_Chunk* pitched(const std::string& clip, Mix_Chunk* chunk, float pitch);
    void keepWithinBudget(const Mix_Chunk* keep);
    bool onAChannel(const Mix_Chunk* chunk) const;
    void forgetPitched(const std::string& clip);

    struct Pitched {
        Mix_Chunk* chunk;
        uint64_t lastPlayed;
    };
    std::map<std::string, Mix_Chunk*> clips_;
    std::map<std::pair<std::string, int>, Pitched> pitched_;
    size_t pitchedBytes_ = 0;
    uint64_t plays_ = 0;
    std::map<int, Source> sources_;
    float listener_ = 1;
    float musicVolume_ = 1;
    int channels_ = 0;
    int outputChannels_ = 2;  // interleaved channels of the open device
    bool started_ = false;
    bool focused_ = true;
};

}  // namespace eng::windowed
