#pragma once
// The windowed device: a real window drawn with OpenGL, the HUD with the GUI layer, sound
// through the mixer, keyboard, mouse, gamepad and touch input, and the system's link opener.
//
//     std::string error;
//     auto device = eng::WindowedDevice::open({}, error);   // nullptr and a reason: no display
//     eng::Engine engine(config, *device);
//     ... set up the game, then:
//     device->attach(engine);
//     for (;;) {
//         if (device->adCovering()) { if (!device->runCoveredFrame(engine)) break; }
//         else if (!engine.runFrame()) break;
//     }
#include <memory>
#include <string>

#include "eng/Device.h"

namespace eng {

struct WindowedConfig {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string soundsDir;  // the generated sound files; empty: the build's sounds folder
    double fixedDelta = 0;  // above 0: every frame lasts this long (repeatable screenshots)
    bool sound = true;      // false: play nothing (no audio device is opened)
};

class WindowedDevice : public Device {
public:
    // Opens the window, the renderer and the GUI layer; nullptr and a one-line reason when
    // there is no display or no OpenGL 3.3. A missing sound device only costs the sound
    // (see soundProblem()).
    static std::unique_ptr<WindowedDevice> open(const WindowedConfig& config, std::string& error);
    ~WindowedDevice() override;
    WindowedDevice(const WindowedDevice&) = delete;
    WindowedDevice& operator=(const WindowedDevice&) = delete;

    // Joins an engine once the game is set up on it: sound output, screen size, and (when the
    // engine has an ad system) the full-screen ads and banners.
    void attach(Engine& engine);

    double nextFrameDelta() override;
    bool pollInput(Engine& engine) override;
    void deliverActions(Engine& engine) override;
    void present(Engine& engine) override;
    void openUrl(const std::string& url) override;
    void share(const std::string& text, const std::string& subject,
               const std::string& title) override;
    bool headless() const override { return false; }

    // A full-screen ad covers the game: its frames wait, and runCoveredFrame() runs instead
    // of Engine::runFrame() until the player closes or skips the ad.
    bool adCovering() const;
    // Polls, counts the ad down and draws it over the last view; false once the window is
    // closed.
    bool runCoveredFrame(Engine& engine);

    // The next frame shown is also written to this PNG file.
    void captureNextFrame(const std::string& path);
    bool captured() const;
    const std::string& captureError() const;

    // Why the game plays without sound; empty when sound works.
    const std::string& soundProblem() const;

    // The window's size when not full screen (in screen points) and whether it is full
    // screen now: F11 and Alt+Enter switch it, the player drags the size.
    struct WindowState {
        int width = 0, height = 0;
        bool fullscreen = false;
    };
    WindowState windowState() const;

private:
    WindowedDevice();
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace eng
