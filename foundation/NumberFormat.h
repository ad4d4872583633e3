#pragma once
// Number formatting shared by the screens: how labels round and print numbers.
#include <string>

namespace game {

// Rounds to the nearest whole number; a half goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double v);

// Rounds to `decimals` places, half to even, on the float widened exactly to double.
double roundToDecimals(float v, int decimals);

// A float as the platform prints it by default: up to seven significant digits, no
// trailing zeros ("55.55556", "100", "0.35").
std::string formatFloat7(float v);

// The shortest decimal text that reads back as the same number ("4", "3.5", "0.35").
std::string shortestForm(float v);
std::string shortestForm(double v);

}  // namespace game
