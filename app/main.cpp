// tarnvale: the game. With --headless it runs without a window on the fixed clock (tests,
// CI, bots, benchmarks); otherwise it opens a window.
#include <string>
#include <vector>

#include "Program.h"

int main(int argc, char** argv) {
    return app::runProgram(std::vector<std::string>(argv + 1, argv + argc));
}
