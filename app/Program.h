#pragma once
// The tarnvale program: reads the flags, then runs the headless or the windowed game. A flag
// or file refused while reading the flags prints one line and gives 2.
#include <string>
#include <vector>

namespace app {

int runProgram(const std::vector<std::string>& args);

}  // namespace app
