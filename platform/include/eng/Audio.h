#pragma once
// The audio model: clips from the content's catalogue, the global listener volume, and the
// output that a device may attach (the headless run keeps time but plays nothing).
#include <map>
#include <string>

namespace eng {

struct AudioClip {
    std::string name;
    float duration = 0;  // seconds
    std::string file;    // sound file for a device that plays it, relative to the sounds folder
};

class AudioSource;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void play(const AudioSource& source) = 0;
    virtual void stop(const AudioSource& source) = 0;
    virtual void setListenerVolume(float volume) = 0;
};

class Audio {
public:
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v);
    void setOutput(AudioOutput* out) { output_ = out; }
    AudioOutput* output() const { return output_; }

    void addClip(AudioClip clip) { clips_[clip.name] = std::move(clip); }
    const AudioClip* clip(const std::string& name) const;
    const std::map<std::string, AudioClip>& clips() const { return clips_; }

private:
    float listenerVolume_ = 1;
    AudioOutput* output_ = nullptr;
    std::map<std::string, AudioClip> clips_;
};

}  // namespace eng
