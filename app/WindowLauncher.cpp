// The window half of the tarnvale program: the game in a window runs in tarnvale-window, the
// same program with the windowed device linked in, found beside this binary (the build folder,
// or <prefix>/bin when installed). This process becomes it, flags unchanged, so the exit code
// and the output are the window program's own.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "WindowedRunner.h"

namespace app {

int runWindowed(const Options& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path program = self.parent_path() / "tarnvale-window";
    if (ec || !fs::is_regular_file(program, ec)) {
        std::cerr << "tarnvale: the windowed device is not built in (no " << program.string()
                  << "); run with --headless\n";
        return 2;
    }
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), o.args.begin(), o.args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::cout.flush();
    ::execv(program.c_str(), argv.data());
    std::cerr << "tarnvale: " << program.string() << ": " << std::strerror(errno) << '\n';
    return 2;
}

}  // namespace app
