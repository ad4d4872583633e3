/*
 * Turns a float into the double with the same shortest decimal text: 0.1f gives 0.1, not
 * 0.10000000149.
 */
#include "eng/JsonFloat.h"

#include <charconv>
#include <cstdlib>

namespace eng {

double jsonFloat(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, v);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

}  // namespace eng
