#pragma once
// The engine's audio output on the windowed device: each AudioSource of the scene plays its
// clip's file from the sounds folder on a mixer channel of its own, under the listener volume.
#include <map>
#include <set>
#include <string>

#include "SoundOutput.h"
#include "eng/Audio.h"

namespace eng::windowed {

class SceneSound : public AudioOutput {
public:
    SceneSound(SoundOutput& output, std::string soundsDir);

    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    void setListenerVolume(float volume) override;

    // The scene that played the sounds has gone: looping ones (its music) stop, a one-shot
    // rings out (the click of the button that changed the scene is heard).
    void sceneEnded();
    // The first clip that could not be loaded, for one log line; empty when none.
    const std::string& problem() const { return problem_; }

private:
    // Sources share a bounded set of mixer slots; a slot is taken back from a source whose
    // sound has ended.
    static constexpr int kSlots = 48;
    int slotFor(const AudioSource& source);

    SoundOutput& output_;
    std::string soundsDir_;
    std::map<const AudioSource*, int> slots_;  // keys are never dereferenced
    std::set<std::string> missing_;            // files that did not load are not tried again
    std::string problem_;
};

}  // namespace eng::windowed
