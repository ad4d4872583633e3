#include "ButtonFocus.h"

#include <cmath>
#include <limits>

namespace eng::windowed {
namespace {

Vec2 centre(const Rect& r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// The button nearest `from` in the step's direction; `from` itself when there is none. A
// button counts as that way when it lies within about 60 degrees of the direction; sideways
// distance counts double, so the one straight ahead wins over a nearer one off to the side.
size_t nearest(const std::vector<ButtonFocus::Target>& targets, size_t from, int stepX, int stepY) {
    const Vec2 c = centre(targets[from].rect);
    size_t best = from;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < targets.size(); ++i) {
        Vec2 d = centre(targets[i].rect);
        d = {d.x - c.x, d.y - c.y};
        float along =
            stepY != 0 ? d.y * static_cast<float>(stepY) : d.x * static_cast<float>(stepX);
        float across = std::fabs(stepY != 0 ? d.x : d.y);
        if (along <= 0 || across >= 2 * along) continue;
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

}  // namespace

std::string ButtonFocus::update(const std::vector<Target>& targets, const FrameInput& input) {
    if (input.mouseDelta.x != 0 || input.mouseDelta.y != 0 || input.mouseLeft) visible_ = false;
    const bool step = input.focusStepX != 0 || input.focusStepY != 0;
    const bool wasVisible = visible_;
    if (step || input.focusPress) visible_ = true;

    size_t at = 0;
    while (at < targets.size() && targets[at].id != focused_)
        ++at;
    if (at == targets.size()) {
        at = 0;
        focused_ = targets.empty() ? std::string() : targets[0].id;
    }
    sideStep_ = 0;
    if (targets.empty() || !wasVisible) return {};
    if (step && input.focusStepY == 0 && targets[at].takesSideSteps) {
        sideStep_ = input.focusStepX;
        return {};
    }
    if (step) {
        focused_ = targets[nearest(targets, at, input.focusStepX, input.focusStepY)].id;
        return {};
    }
    return input.focusPress ? focused_ : std::string();
}

}  // namespace eng::windowed
