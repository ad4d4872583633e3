/*
 * Adds to stored integers without wrapping, by summing in 64 bits and clamping to the int range.
 */
#include "foundation/StoreMath.h"

#include <cstdint>
#include <limits>

#include "eng/PreferenceStore.h"

namespace game {

int addSaturating(int a, int b) {
    // Widening one operand first makes the whole sum 64-bit: 2147483647 + 1 becomes 2147483648,
    // which is then clamped back to 2147483647.
    int64_t s = static_cast<int64_t>(a) + b;
    if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(s);
}

int addToStoredInt(eng::PreferenceStore& store, const std::string& key, int delta) {
    int v = addSaturating(store.getInt(key), delta);
    store.setInt(key, v);
    return v;
}

}  // namespace game
