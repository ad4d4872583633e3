/*
 * Turns numbers into label text and rounds them, with ties going to the even neighbour through the
 * default floating-point rounding mode.
 */
#include "foundation/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game {

double roundHalfEven(double v) {
    return std::nearbyint(v);
}  // default mode: to nearest, ties even

// For example 0.125 to two decimals: 12.5 rounds to 12, giving 0.12.
double roundToDecimals(float v, int decimals) {
    double scale = std::pow(10.0, decimals);
    return roundHalfEven(static_cast<double>(v) * scale) / scale;
}

std::string formatFloat7(float v) {
    if (v == 0) return "0";  // also for -0, as the platform prints it
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
    return buf;
}

namespace {
template <typename T>
std::string shortest(T v) {
    // Catches negative zero too, which to_chars would write as "-0".
    if (v == 0) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminator, so the end comes from res.ptr.
    return std::string(buf, res.ptr);
}
}  // namespace

std::string shortestForm(float v) {
    return shortest(v);
}
std::string shortestForm(double v) {
    return shortest(v);
}

}  // namespace game
