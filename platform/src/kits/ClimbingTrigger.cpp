/*
 * Lifts a living player who is inside the trigger and pushes forward, up to the top of the box.
 * The enter and exit events keep inside_ current, and onFrame raises the ground height a little
 * each frame.
 */
#include "eng/kits/ClimbingTrigger.h"

#include <algorithm>

#include "eng/Collider.h"
#include "eng/Engine.h"
#include "eng/kits/FirstPersonPlayer.h"

namespace eng::kits {

void ClimbingTrigger::onTriggerEntered(const Contact& c) {
    if (c.other && !c.otherIsTrigger)
        if (auto* p = c.other->get<FirstPersonPlayer>()) inside_ = p;
}

void ClimbingTrigger::onTriggerExited(const Contact& c) {
    if (inside_ && c.other == &inside_->object()) inside_ = nullptr;
}

void ClimbingTrigger::onFrame() {
    auto* box = object().get<BoxCollider>();
    if (!inside_ || !box || !box->enabled() || inside_->dead()) return;
    const float forward = engine().input().axis("Vertical");
    const float dt = engine().time().frameTime();
    if (forward <= 0 || dt <= 0) return;
    // An object at height 1 with a box centre of 0.5 and size of 3 has its top at 3.
    const float top = object().position().y + box->center.y + box->size.y * 0.5f;
    const float y = inside_->groundHeight();
    if (y >= top) return;
    inside_->setGroundHeight(std::min(top, y + climbSpeed * dt));
    inside_->holdForClimb();
}

}  // namespace eng::kits
