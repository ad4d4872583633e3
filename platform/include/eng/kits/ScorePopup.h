#pragma once
// Short floating messages ("30 coins"). Each is recorded with the game time it was shown;
// the windowed device draws the recent ones rising and fading out over kScorePopupSeconds, a
// headless run only keeps the record (the last kMaxScorePopups messages).
#include <string>
#include <vector>

#include "eng/Math.h"

namespace eng {
class Engine;
}

namespace eng::kits {

inline constexpr double kScorePopupSeconds = 1.5;
inline constexpr size_t kMaxScorePopups = 64;

struct ScorePopup {
    std::string message;
    double gameTime = 0;  // when it was shown
    bool placed = false;  // shown at `position` in the world (a dead creature's); else on the HUD
    Vec3 position;
};

void showScorePopup(Engine& engine, const std::string& message);
// The same, rising from a place in the world (where the creature that earned it was).
void showScorePopup(Engine& engine, const std::string& message, const Vec3& position);
// Oldest first.
const std::vector<ScorePopup>& scorePopups();
void clearScorePopups();

}  // namespace eng::kits
