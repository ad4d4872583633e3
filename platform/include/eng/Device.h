#pragma once
// What runs the engine's frames: the headless device (fixed clock, nothing drawn, input from
// a scenario) or the windowed one (real clock, window, sound). The game never knows which.
#include <string>

namespace eng {

class Engine;

class Device {
public:
    virtual ~Device() = default;
    // Seconds that the coming frame lasts.
    virtual double nextFrameDelta() = 0;
    // Feeds this frame's input; false when the device wants the run to end (window closed).
    virtual bool pollInput(Engine& engine) = 0;
    // Hands the player's widget actions (clicks, flips, slider moves) to the scene, once time
    // has moved on for the frame.
    virtual void deliverActions(Engine&) {}
    // Shows the finished frame.
    virtual void present(Engine& engine) = 0;
    // Hands a checked http(s) address to the system's opener.
    virtual void openUrl(const std::string& url) = 0;
    // Hands a text to the system's sharing (the window puts it on the clipboard).
    virtual void share(const std::string& text, const std::string& subject,
                       const std::string& title) {
        (void)text, (void)subject, (void)title;
    }
    virtual bool headless() const = 0;
};

}  // namespace eng
