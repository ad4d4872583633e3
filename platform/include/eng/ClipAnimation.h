#pragma once
// An animation clip on an object (an intro card, a flourish): it plays for `length` seconds
// of game time, so it stops with the game at time scale 0. With `disableAtEnd` it switches
// itself off when it ends, which scene code watches for.
#include <nlohmann/json_fwd.hpp>

#include "eng/Component.h"

namespace eng {

class ClipAnimation : public Component {
public:
    static constexpr const char* kTypeName = "ClipAnimation";

    float length = 1;  // game seconds
    bool playOnStart = true;
    bool disableAtEnd = false;

    // Starts the clip from its beginning; a clip already playing goes on where it is.
    void play();
    void Play() { play(); }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    float elapsed() const { return elapsed_; }

    void onStarted() override;
    void onFrame() override;
    void dumpState(nlohmann::json& entry) const override;

private:
    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace eng
