/*
 * Maps the command line to an exit code, taking the first match of help, version, headless and
 * window. With both --help and --version only the usage text is printed, and no game starts.
 */
#include "Program.h"

#include <iostream>
#include <stdexcept>

#include "HeadlessRunner.h"
#include "Options.h"
#include "WindowedRunner.h"

#ifndef TARN_VERSION
// Applies only if the build defines no TARN_VERSION.
#define TARN_VERSION "0"
#endif

namespace app {

int runProgram(const std::vector<std::string>& args) {
    Options options;
    try {
        options = parseOptions(args);
    } catch (const std::runtime_error& e) {
        std::cerr << "tarnvale: " << e.what() << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "tarnvale " << TARN_VERSION << '\n';
        return 0;
    }
    if (options.headless) return runHeadless(options);
    return runWindowed(options);
}

}  // namespace app
