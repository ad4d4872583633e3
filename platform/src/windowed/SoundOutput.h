#pragma once
// Sound on SDL's audio device, mixed by us: WAV clips loaded by name, one mixer channel for
// each audio source of the scene, a listener volume over all of them and one looping music
// track. The game plays only its own WAV files, so no mixing library (and none of the codec
// libraries such a library brings along) is loaded.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    // How many channels are paused (a channel stopped while paused still counts).
    int pausedChannels() const;

private:
    SoundOutput() = default;
    // A clip's samples in the device's format.
    struct Clip {
        std::vector<uint8_t> bytes;
    };
    // A mixer channel: the clip it plays and where it is in it.
    struct Channel {
        const Clip* clip = nullptr;
        size_t at = 0;    // the next byte to mix
        size_t left = 0;  // bytes to the clip's end
        bool looping = false;
        bool paused = false;
        int volume = 128;  // 0 to 128
    };
    struct Source {
        int channel;
        float volume;
        bool loop = false;
    };
    static void mixCallback(void* self, uint8_t* stream, int length);
    void mix(uint8_t* stream, int length);
    bool sounding(int channel) const;  // the device lock held
    void halt(int channel);            // the device lock held
    void haltEvery(const Clip* clip);  // the device lock held
    void lock() const;
    void unlock() const;
    int channelFor(int source);
    void applyVolume(int channel, float volume);
    bool startOn(int channel, const Clip* clip, bool loop);
    // The clip at a pitch, made once per clip and hundredth of a pitch. The copies made last
    // are kept for playing again, up to a budget of memory; the longest unplayed go first,
    // never one that a channel still plays.
    const Clip* pitched(const std::string& clip, const Clip* original, float pitch);
    void keepWithinBudget(const Clip* keep);
    bool onAChannel(const Clip* clip) const;
    void forgetPitched(const std::string& clip);

    struct Pitched {
        std::unique_ptr<Clip> clip;
        uint64_t lastPlayed;
    };
    uint32_t device_ = 0;
    uint16_t format_ = 0;
    int rate_ = 0;
    int outputChannels_ = 0;
    uint8_t silence_ = 0;
    std::vector<Channel> channels_;  // touched by the device's thread: under its lock
    std::map<std::string, std::unique_ptr<Clip>> clips_;
    std::map<std::pair<std::string, int>, Pitched> pitched_;
    size_t pitchedBytes_ = 0;
    uint64_t plays_ = 0;
    std::map<int, Source> sources_;
    float listener_ = 1;
    float musicVolume_ = 1;
    bool focused_ = true;
};

}  // namespace eng::windowed
