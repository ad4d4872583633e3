/*
 * Keeps recent score messages in one list that the whole process shares, oldest first and stamped
 * with game time; both showScorePopup forms go through record, which holds the list to its limit.
 */
#include "eng/kits/ScorePopup.h"

#include "eng/Engine.h"

namespace eng::kits {

namespace {
std::vector<ScorePopup>& popups() {
    static std::vector<ScorePopup> all;
    return all;
}

void record(ScorePopup popup) {
    auto& all = popups();
    // The oldest goes, so the new message is kept.
    if (all.size() >= kMaxScorePopups) all.erase(all.begin());
    all.push_back(std::move(popup));
}
}  // namespace

void showScorePopup(Engine& engine, const std::string& message) {
    record({message, engine.time().gameTime(), false, {}});
}

void showScorePopup(Engine& engine, const std::string& message, const Vec3& position) {
    record({message, engine.time().gameTime(), true, position});
}

const std::vector<ScorePopup>& scorePopups() {
    return popups();
}

void clearScorePopups() {
    popups().clear();
}

}  // namespace eng::kits
