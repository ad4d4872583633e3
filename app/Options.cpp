/*
 * Turns the command line into an Options value, or throws with a message for the user. One pass
 * over the arguments fills the fields and checks the form of single values. Rules that involve
 * several flags wait until the pass is over, so the order of the flags doesn't matter. Paths are
 * tested last, when the combination of flags is known to be accepted, because testing an output
 * file can briefly create it.
 */
#include "Options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace app {

// The same text as the README's list of flags (a test compares them).
const char* usageText() {
    return "tarnvale [flags]\n"
           "  --headless                 run without a window, on the fixed clock\n"
           "  --store PATH               the store file (default "
           "$XDG_DATA_HOME/tarnvale/prefs.db,\n"
           "                             or ~/.local/share/tarnvale/prefs.db)\n"
           "  --start-scene NAME|INDEX   the first scene (default index 0)\n"
           "  --frames N                 stop after N frames\n"
           "  --dt SECONDS               the fixed frame time of headless runs (default 1/60)\n"
           "  --seed N                   seed of the run's random source (default 1)\n"
           "  --scenario FILE            actions, one per line: headless, or with --screenshot to "
           "set\n"
           "                             up the picture\n"
           "  --dump-state FILE|-        write the state dump at the end of the run\n"
           "  --log FILE                 also write the log to FILE (it always goes to stderr)\n"
           "  --settings FILE            the user's settings (default "
           "$XDG_CONFIG_HOME/tarnvale/settings.json)\n"
           "  --static Class.field=VALUE set a shared static before the first scene starts "
           "(repeatable;\n"
           "                             numbers, true/false, strings), e.g. "
           "LevelsController.levelNo=3\n"
           "  --autoplay[=LEVELS]        a bot plays the level scene (default: stops at the 3rd "
           "cleared dialog)\n"
           "  --window WxH               window size (default 1280x720)\n"
           "  --fullscreen               fullscreen window\n"
           "  --screenshot FILE          with --frames N: write frame N as a PNG and exit\n"
           "  --help, --version\n";
}

namespace {
// Accepts only text that strtol reads to its end, so "12x" and "" are refused. errno is cleared
// first because strtol sets it only on failure. The ERANGE test matters when max is LONG_MAX, as
// for --seed: an oversized number is clipped to LONG_MAX and would otherwise pass the range test.
long parseLong(const std::string& flag, const std::string& v, long min, long max = 1'000'000'000) {
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end != '\0' || errno == ERANGE || n < min || n > max)
        throw std::runtime_error(flag + " takes a whole number from " + std::to_string(min) +
                                 " to " + std::to_string(max) + ", not \"" + v + "\"");
    return n;
}

// An input file named on the command line must be a readable file; an output file needs an
// existing folder. Checked before anything runs, so a typo costs no play.
void checkInput(const char* flag, const std::string& path) {
    // The error_code overloads return false instead of throwing filesystem_error, so a path that
    // can't be examined still ends in the plain messages below.
    std::error_code ec;
    if (path.empty()) return;
    if (!std::filesystem::exists(path, ec))
        throw std::runtime_error(std::string(flag) + " " + path + ": no such file");
    if (!std::filesystem::is_regular_file(path, ec))
        throw std::runtime_error(std::string(flag) + " " + path + ": not a file");
}
// An empty path means the flag was not given, and "-" names no file, so neither touches the disk.
void checkOutput(const char* flag, const std::string& path) {
    std::error_code ec;
    if (path.empty() || path == "-") return;
    if (std::filesystem::is_directory(path, ec))
        throw std::runtime_error(std::string(flag) + " " + path + ": is a folder");
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "out.json" has an empty parent, which stands for the current folder and
    // needs no test.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        throw std::runtime_error(std::string(flag) + " " + path + ": no folder " + folder.string());
    // Opened for appending, so an existing file keeps its contents until the run writes it;
    // one made only for the check goes again.
    const bool existed = std::filesystem::exists(path, ec);
    if (!std::ofstream(path, std::ios::app))
        throw std::runtime_error(std::string(flag) + " " + path + ": cannot be written");
    if (!existed) std::filesystem::remove(path, ec);
}
}  // namespace

// A repeated flag overwrites its earlier value, except --static, which adds to the list. --help
// and --version don't stop the pass, so a bad flag after them still throws.
Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    o.args = args;
    bool windowGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits the word: "--static=A.b=3" becomes the flag "--static" with
        // the value "A.b=3". Words without the leading "--" are left whole.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        // Call this once per flag: without an inline value it moves i on to the next argument,
        // which the loop then skips. "--log=" counts as having a value, an empty one.
        auto next = [&]() -> std::string {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--store") {
            o.storePath = next();
        } else if (a == "--start-scene") {
            o.startScene = next();
        } else if (a == "--frames") {
            o.frames = parseLong(a, next(), 1);
        } else if (a == "--dt") {
            std::string v = next();
            char* end = nullptr;
            o.dt = std::strtod(v.c_str(), &end);
            // Written as !(dt > 0) so that NaN, which fails every comparison, is refused along
            // with zero and negatives. Exactly 1 is allowed.
            if (v.empty() || *end != '\0' || !(o.dt > 0) || o.dt > 1)
                throw std::runtime_error("--dt takes seconds between 0 and 1, not \"" + v + "\"");
        } else if (a == "--seed") {
            // The minimum of 0 keeps a negative number from wrapping to a huge seed in the cast.
            o.seed = static_cast<unsigned long long>(parseLong(a, next(), 0, LONG_MAX));
        } else if (a == "--scenario") {
            o.scenarioPath = next();
        } else if (a == "--dump-state") {
            o.dumpPath = next();
        } else if (a == "--log") {
            o.logPath = next();
        } else if (a == "--settings") {
            o.settingsPath = next();
        } else if (a == "--static") {
            std::string v = next();
            auto eq = v.find('=');
            // find gives npos, larger than any index, when there is no dot, so one comparison
            // refuses both a missing dot and a dot found only in the value: in "speed=1.5" the dot
            // is at 7 and the '=' at 5.
            if (eq == std::string::npos || eq == 0 || v.find('.') > eq)
                throw std::runtime_error("--static takes Class.field=VALUE, not \"" + v + "\"");
            // The value stays text here and may itself contain '='.
            o.statics.push_back({v.substr(0, eq), v.substr(eq + 1)});
        } else if (a == "--autoplay") {
            // The level count is read only from the inline form, because the value is optional. In
            // "--autoplay 5" the 5 is taken as an argument of its own and refused as an unknown
            // flag.
            o.autoplayLevels = inlineValue ? static_cast<int>(parseLong(a, value, 1, 1000)) : 3;
        } else if (a == "--window") {
            o.window = next();
            windowGiven = true;
            auto x = o.window.find('x');
            // parseLong throws on a bad or out-of-range side, so its result is at least 64 and the
            // comparisons with 0 only let both calls sit in this condition. "800x" therefore fails
            // with parseLong's message about the empty height.
            if (x == std::string::npos || parseLong(a, o.window.substr(0, x), 64, 16384) < 0 ||
                parseLong(a, o.window.substr(x + 1), 64, 16384) < 0)
                throw std::runtime_error("--window takes WIDTHxHEIGHT, not \"" + o.window + "\"");
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--screenshot") {
            o.screenshotPath = next();
        } else {
            // Quotes the argument as typed, since a has already lost any "=value" part.
            throw std::runtime_error("unknown flag \"" + args[i] + "\" (see --help)");
        }
        // Checked after the branches, where a holds the bare flag name. "-h" needs no entry
        // because only words starting with "--" are split.
        if (inlineValue &&
            (a == "--headless" || a == "--help" || a == "--version" || a == "--fullscreen"))
            throw std::runtime_error(a + " takes no value");
    }
    if (!o.screenshotPath.empty() && !o.frames)
        throw std::runtime_error("--screenshot needs --frames N");
    // A flag the chosen device would ignore is a mistake worth saying, not a silent no-op.
    auto deviceOnly = [&](bool given, const char* flag, const char* device) {
        if (given) throw std::runtime_error(std::string(flag) + " works only " + device);
    };
    if (o.headless) {
        deviceOnly(windowGiven, "--window", "with a window");
        o.windowGiven = windowGiven;
        deviceOnly(o.fullscreen, "--fullscreen", "with a window");
        deviceOnly(!o.screenshotPath.empty(), "--screenshot", "with a window");
    } else {
        // A window plays a scenario only to set up a screenshot, on the fixed clock.
        deviceOnly(!o.scenarioPath.empty() && o.screenshotPath.empty(), "--scenario",
                   "with --headless or --screenshot");
        deviceOnly(!o.dumpPath.empty(), "--dump-state", "with --headless");
        deviceOnly(o.autoplayLevels.has_value(), "--autoplay", "with --headless");
    }
    checkInput("--scenario", o.scenarioPath);
    checkInput("--settings", o.settingsPath);
    // The store file need not exist yet; an empty path, meaning the default, is no folder and
    // passes.
    if (std::error_code ec; std::filesystem::is_directory(o.storePath, ec))
        throw std::runtime_error("--store " + o.storePath + ": is a folder");
    checkOutput("--dump-state", o.dumpPath);
    checkOutput("--log", o.logPath);
    checkOutput("--screenshot", o.screenshotPath);
    return o;
}

}  // namespace app
