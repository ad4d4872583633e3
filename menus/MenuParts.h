#pragma once
// Steps the menu screens share: playing menu animations, each skipped when the scene left the
// reference empty, and reading arrays at stored indices.
#include <cstddef>
#include <vector>

#include "levels/ShowAll.h"

namespace eng {
class UiAnimation;
}

namespace game {

void playIn(eng::UiAnimation* a);
void playOut(eng::UiAnimation* a);
void playInAll(const std::vector<eng::UiAnimation*>& all);
void playOutAll(const std::vector<eng::UiAnimation*>& all);

// The element at `index`, or nullptr when the array is shorter (or the index negative): the
// screens index arrays with stored numbers, which may point past what the scene holds.
template <class T>
T* itemAt(const std::vector<T*>& all, long index) {
    if (index < 0 || static_cast<size_t>(index) >= all.size()) return nullptr;
    return all[static_cast<size_t>(index)];
}

}  // namespace game
