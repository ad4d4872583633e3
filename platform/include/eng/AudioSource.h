#pragma once
#include "eng/Audio.h"
#include "eng/Component.h"

namespace eng {

// Plays one clip at a time. It counts as playing until the clip's length has passed in
// real time (divided by the pitch), or forever when looping. Its sound stops when its object
// goes or is deactivated, unless `finishWhenGone` lets a non-looping clip play to its end
// (an explosion whose rocket is removed in the blast's frame).
class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnStart = false;
    bool finishWhenGone = false;

    void play();
    void stop();
    bool isPlaying() const;
    // play() calls since the source was made (the dump's "plays").
    int plays() const { return plays_; }
    void onStarted() override;
    void onDisabled() override;
    void onDestroyed() override;
    void dumpState(nlohmann::json& entry) const override;

private:
    void gone();
    bool playing_ = false;
    int plays_ = 0;
    double startedAt_ = 0;
};

}  // namespace eng
