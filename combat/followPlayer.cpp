/*
 * Each frame the player's position steers the agent and the facing, and one distance test picks
 * the clip.
 */
#include "combat/followPlayer.h"

#include "eng/AnimationPlayer.h"
#include "eng/Engine.h"

namespace game {

void followPlayer::onFrame() {
    if (!Player) {
        // The frame that finds the player does nothing else.
        Player = engine().findWithTag("Player");
        return;
    }
    const eng::Vec3 target = Player->position();
    // A switched-off agent gets no destination, so one switched on below receives it the next
    // frame.
    if (nav && nav->enabled()) nav->setDestination(target);
    object().lookAt(target);
    if (eng::distance(target, object().position()) <= kNearEnough) {
        playClip(idle);
        if (nav) nav->setEnabled(false);
    } else {
        if (nav) nav->setEnabled(true);
        playClip(walk);
    }
}

void followPlayer::playClip(const std::string& clip) {
    if (clip.empty()) return;
    // A failed lookup is remembered too, until the component count changes.
    if (const size_t n = object().components().size(); n != componentsSeen_) {
        anim_ = object().get<eng::AnimationPlayer>();
        componentsSeen_ = n;
    }
    if (anim_) anim_->play(clip);
}

}  // namespace game
