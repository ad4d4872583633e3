#pragma once
// Arithmetic on stored counters and balances: it saturates at the 32-bit limits instead of
// wrapping, so a balance never turns negative by overflow.
#include <string>

namespace eng {
class PreferenceStore;
}

namespace game {

int addSaturating(int a, int b);
// Stores the int under `key` plus `delta` (saturating) and returns the new value.
int addToStoredInt(eng::PreferenceStore& store, const std::string& key, int delta);

}  // namespace game
