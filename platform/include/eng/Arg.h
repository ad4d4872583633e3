#pragma once
// The argument a button, a toggle, a slider or a scheduled call hands to a handler.
#include <string>
#include <variant>

namespace eng {

enum class ArgKind { None, Int, Bool, Float, String };

using Arg = std::variant<std::monostate, int, bool, float, std::string>;

inline ArgKind argKind(const Arg& a) {
    return static_cast<ArgKind>(a.index());
}
const char* argKindName(ArgKind k);

}  // namespace eng
