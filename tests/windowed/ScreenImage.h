#pragma once
// Helpers of the tests that run programs on a virtual screen and look at their screenshots.
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// An RGB picture loaded from a PNG file.
struct ScreenImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool load(const std::string& path);
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    template <class Pred>
    int count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const uint8_t* p = at(x, y);
                if (pred(p[0], p[1], p[2])) ++n;
            }
        return n;
    }
    // Distinct colours on a 4-pixel grid: a blank or one-colour picture has very few.
    size_t distinctColours() const;
};

inline bool onPath(const char* program) {
    std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline int exitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Environment for programs that draw on the virtual screen. The software GL driver is unloaded
// when the window closes, taking the stacks of its own leftovers with it, so leak checking of
// sanitizer builds cannot tell them from ours there; address and undefined-behaviour checks
// stay on. The pure tests in this folder keep leak checking.
inline const std::string kScreenEnv =
    "LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 ";

// Server arguments of xvfb-run for a run that opens one window after another: without
// -noreset the server resets as each window closes (its last client), and a window opened
// meanwhile finds no display.
inline const std::string kLiveScreenArgs = "-screen 0 1280x720x24 -noreset";

// Runs a shell command line that starts xvfb-run; retries when two runs picked the same
// display number. Returns the exit code, and the combined output read from `logFile`.
int runOnVirtualScreen(const std::string& command, const std::filesystem::path& logFile,
                       std::string& log);
