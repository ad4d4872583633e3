#include "Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// SDL's desktop integration keeps a D-Bus connection's memory until the process ends; leak
// checking in sanitizer builds is about our own allocations. Weak, so a program may bring its
// own list.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
// The list of suppressions used would follow the game's last line on stderr.
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace eng::windowed {
namespace {

// SDL errors sometimes end in a newline; the caller prints ours as a single line.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

bool isSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool driverChosenByUser() {
    return isSet("SDL_VIDEODRIVER");
}

bool hasDisplay() {
    // A video driver picked by hand (offscreen, kmsdrm...) may need neither variable.
    return driverChosenByUser() || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

// "DISPLAY=:1", "WAYLAND_DISPLAY=wayland-0" or both, for the message that neither answers.
std::string displayNames() {
    std::string names;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!isSet(name)) continue;
        if (!names.empty()) names += " and ";
        names += std::string(name) + "=" + std::getenv(name);
    }
    return names;
}

// The windowing drivers worth trying: those whose display variable is set.
std::string windowingDrivers() {
    std::string drivers;
    if (isSet("DISPLAY")) drivers = "x11";
    if (isSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// When the display named in DISPLAY or WAYLAND_DISPLAY cannot be reached, SDL goes on to
// drivers that show nothing on any screen; only these put a window in front of the player.
bool isWindowingDriver(const char* driver) {
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

}  // namespace

bool Window::parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(s);
        return out > 0;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
    if (!hasDisplay()) {
        error = "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // Try only the windowing systems the environment names, so a display that does not answer
    // neither has SDL probe the others (some print their own complaints) nor ends up on one of
    // its drivers without a screen.
    if (!driverChosenByUser()) SDL_SetHint(SDL_HINT_VIDEODRIVER, windowingDrivers().c_str());
    const std::string unreachable =
        oneLine("cannot open a window: no display (" + displayNames() + " cannot be reached)");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = driverChosenByUser()
                    ? oneLine(std::string("cannot open a window: ") + SDL_GetError())
                    : unreachable;
        return nullptr;
    }
    w->sdlStarted_ = true;
    if (!driverChosenByUser() && !isWindowingDriver(SDL_GetCurrentVideoDriver())) {
        error = unreachable;
        return nullptr;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, config.width), std::max(1, config.height), flags);
    if (!w->window_) {
        error = oneLine(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = oneLine(std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive vsync first, plain vsync when the driver lacks it.
    if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    w->frameCap_ = std::max(0, config.frameCap);
    w->windowedWidth_ = std::max(1, config.width);
    w->windowedHeight_ = std::max(1, config.height);
    w->start_ = w->lastFrame_ = w->nextFrame_ = SDL_GetPerformanceCounter();
    w->openControllers();
    return w;
}

Window::~Window() {
    for (SDL_GameController* c : controllers_)
        SDL_GameControllerClose(c);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(kSubsystems);
}

void Window::openControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (SDL_GameControllerFromInstanceID(id)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) controllers_.push_back(c);
    }
}

FrameInput Window::poll() {
    events_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_CONTROLLERDEVICEADDED) openControllers();
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                controllers_.erase(std::remove(controllers_.begin(), controllers_.end(), c),
                                   controllers_.end());
                SDL_GameControllerClose(c);
            }
        }
        events_.push_back(e);
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double dt =
        static_cast<double>(now - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastFrame_ = now;
    return input_.collect(events_, width(), height(), dt);
}

void Window::present() {
    SDL_GL_SwapWindow(window_);
    if (frameCap_ <= 0) return;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 period = freq / static_cast<Uint64>(frameCap_);
    Uint64 now = SDL_GetPerformanceCounter();
    // After a long stall start the pacing afresh rather than rushing to catch up.
    if (nextFrame_ + period < now) nextFrame_ = now;
    nextFrame_ += period;
    if (nextFrame_ > now) SDL_Delay(static_cast<Uint32>((nextFrame_ - now) * 1000 / freq));
}

void Window::setCursorMode(CursorMode mode) {
    cursorMode_ = mode;
    SDL_SetRelativeMouseMode(mode == CursorMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(window_, mode == CursorMode::Free ? SDL_FALSE : SDL_TRUE);
}

void Window::setCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Window::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (on) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::windowedSize(int& width, int& height) const {
    if (fullscreen()) {
        width = windowedWidth_;
        height = windowedHeight_;
    } else {
        SDL_GetWindowSize(window_, &width, &height);
    }
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

double Window::seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace eng::windowed
