#include "eng/kits/ScorePopup.h"

#include "eng/Engine.h"

namespace eng::kits {

namespace {
std::vector<ScorePopup>& popups() {
    static std::vector<ScorePopup> all;
    return all;
}
}  // namespace

void showScorePopup(Engine& engine, const std::string& message) {
    auto& all = popups();
    if (all.size() >= kMaxScorePopups) all.erase(all.begin());
    all.push_back({message, engine.time().gameTime()});
}

const std::vector<ScorePopup>& scorePopups() {
    return popups();
}

void clearScorePopups() {
    popups().clear();
}

}  // namespace eng::kits
