#pragma once
// Command-line flags of the tarnvale program.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string storePath;  // empty: the default store file
    std::string startScene = "0";
    std::optional<long> frames;
    double dt = 1.0 / 60.0;
    unsigned long long seed = 1;
    std::string scenarioPath;
    std::string dumpPath;
    std::string logPath;
    std::string settingsPath;
    std::vector<std::pair<std::string, std::string>> statics;  // Class.field, value
    std::optional<int> autoplayLevels;                         // --autoplay[=LEVELS]
    std::string window = "1280x720";
    bool windowGiven = false;  // --window was given (else the remembered size applies)
    bool fullscreen = false;
    std::string screenshotPath;
    std::vector<std::string> args;  // the flags as given, for the window program
};

// Throws std::runtime_error with a message for the user on a bad flag or value.
Options parseOptions(const std::vector<std::string>& args);
const char* usageText();

}  // namespace app
