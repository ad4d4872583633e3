#pragma once
// Short floating messages ("30 coins"). Each is recorded with the game time it was shown;
// the windowed device draws the recent ones fading out over kScorePopupSeconds, a headless
// run only keeps the record (the last kMaxScorePopups messages).
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace eng::kits {

inline constexpr double kScorePopupSeconds = 1.5;
inline constexpr size_t kMaxScorePopups = 64;

struct ScorePopup {
    std::string message;
    double gameTime = 0;  // when it was shown
};

void showScorePopup(Engine& engine, const std::string& message);
// Oldest first.
const std::vector<ScorePopup>& scorePopups();
void clearScorePopups();

}  // namespace eng::kits
