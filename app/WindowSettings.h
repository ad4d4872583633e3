#pragma once
// The window's size and mode, remembered between runs in the user's settings file (never in
// the game's store) as "window.width", "window.height" and "window.fullscreen".
#include <optional>
#include <string>

namespace app {

struct WindowSettings {
    int width = 1280, height = 720;
    bool fullscreen = false;

    // What the file remembers; nothing when it is missing, unreadable or holds no window
    // size (a size out of the --window range counts as none).
    static std::optional<WindowSettings> read(const std::string& path);
    // Writes them into the file and keeps every other setting in it. A file that is not a
    // settings object is left as it is: false, with the reason in `error`.
    bool write(const std::string& path, std::string& error) const;
};

}  // namespace app
