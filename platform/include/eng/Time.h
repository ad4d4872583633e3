#pragma once
// Frame time of the run. Game time runs at the time scale (0 freezes it and everything that
// waits in it); unscaled time always runs.
#include <cstdint>

namespace eng {

class Time {
public:
    // Duration of this frame in game time (scaled) and in real time (unscaled).
    float frameTime() const { return static_cast<float>(scaledDelta_); }
    float unscaledFrameTime() const { return static_cast<float>(delta_); }
    double gameTime() const { return gameTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // Frames begun so far; the first frame is 1.
    uint64_t frameCount() const { return frameCount_; }

    // The engine moves time on at the start of each frame.
    void advance(double delta) {
        ++frameCount_;
        delta_ = delta;
        scaledDelta_ = delta * timeScale_;
        unscaledTime_ += delta;
        gameTime_ += scaledDelta_;
    }

private:
    double delta_ = 0, scaledDelta_ = 0;
    double gameTime_ = 0, unscaledTime_ = 0;
    float timeScale_ = 1;
    uint64_t frameCount_ = 0;
};

}  // namespace eng
