// tarnvale: the game. With --headless it runs without a window on the fixed clock (tests,
// CI, bots, benchmarks); otherwise it opens a window.
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "HeadlessRunner.h"
#include "Options.h"
#include "WindowedRunner.h"

#ifndef TARN_VERSION
#define TARN_VERSION "0"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    try {
        options = app::parseOptions(args);
    } catch (const std::runtime_error& e) {
        std::cerr << "tarnvale: " << e.what() << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << app::usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "tarnvale " << TARN_VERSION << '\n';
        return 0;
    }
    if (options.headless) return app::runHeadless(options);
#ifdef TARN_HAS_WINDOW
    return app::runWindowed(options);
#else
    std::cerr << "tarnvale: the windowed device is not built in; run with --headless\n";
    return 2;
#endif
}
