#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, the frame clock and
// cap, cursor modes, gamepads and the events of each frame folded into a FrameInput.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameInput.h"
#include "InputCollector.h"

namespace eng::windowed {

struct WindowConfig {
    std::string title = "Tarnvale";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    int frameCap = 60;  // frames per second at most; 0 leaves pacing to vsync
};

enum class CursorMode {
    Free,      // the system cursor moves freely
    Confined,  // kept inside the window
    Locked,    // hidden and held still; only mouse deltas arrive (mouse look)
};

class Window {
public:
    // Opens the window, or returns nothing and a one-line reason in `error` (no display, no
    // OpenGL 3.3). It never ends the program itself.
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads every pending event and returns this frame's input. The raw events stay
    // available through events() until the next poll, for the widget layer.
    FrameInput poll();
    const std::vector<SDL_Event>& events() const { return events_; }

    // Shows the finished frame, then waits out the frame cap.
    void present();

    void setCursorMode(CursorMode mode);
    void setCursorVisible(bool visible);
    void setFullscreen(bool on);
    bool fullscreen() const;
    // The window's size in screen points when it is not full screen (the size it goes back
    // to), for remembering it between runs.
    void windowedSize(int& width, int& height) const;
    CursorMode cursorMode() const { return cursorMode_; }

    // Drawable size in pixels.
    int width() const;
    int height() const;
    // Seconds since the window opened, on the real clock.
    double seconds() const;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_GLContext glContext() const { return context_; }

    // Parses "WIDTHxHEIGHT" (e.g. "1280x720"); false on anything else.
    static bool parseSize(const std::string& text, int& width, int& height);

private:
    Window() = default;
    void openControllers();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdlStarted_ = false;
    std::vector<SDL_GameController*> controllers_;
    std::vector<SDL_Event> events_;
    InputCollector input_;
    CursorMode cursorMode_ = CursorMode::Free;
    int frameCap_ = 0;
    int windowedWidth_ = 0, windowedHeight_ = 0;
    Uint64 start_ = 0, lastFrame_ = 0, nextFrame_ = 0;
};

}  // namespace eng::windowed
