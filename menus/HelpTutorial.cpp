/*
 * Opens the help with time stopped unless "HELP" is stored under NeverShow, and steps `player1`
 * along the waypoints on the A key. NverShow stores that mark, so later starts skip the help;
 * `moving` bars a further step until Exit_btn clears it.
 */
#include "menus/HelpTutorial.h"

#include "eng/Engine.h"
#include "eng/kits/Tween.h"
#include "foundation/PrefKeys.h"
#include "menus/MenuParts.h"

namespace game {

namespace {
constexpr const char* kHelpSeen = "HELP";
}

void HelpTutorial::onStarted() {
    if (eng::SceneObject* first = itemAt(waypoints, 0)) object().setPosition(first->position());
    const bool seen = engine().store().getString(keys::NeverShow) == kHelpSeen;
    setActiveIfSet(Help_dialog, !seen);
    engine().time().setTimeScale(seen ? 1.0f : 0.0f);
}

void HelpTutorial::onFrame() {
    // With 3 waypoints the last step is to i = 2. A negative i needs its own test: -1 cast and
    // increased wraps to 0, which would pass the size test.
    if (moving || static_cast<size_t>(i) + 1 >= waypoints.size() || i < 0) return;
    if (!engine().input().pressed(eng::Key::A)) return;
    moving = true;
    ++i;
    // The arrival notice goes to this object, where nothing answers "Done": the walk stops
    // after one step until the help is closed.
    eng::SceneObject* to = itemAt(waypoints, i);
    if (player1 && to)
        eng::kits::Tween::moveTo(*player1, to->position(), m_speed, &object(), "Done");
}

void HelpTutorial::Exit_btn() {
    moving = false;
    setActiveIfSet(Help_dialog, false);
    engine().time().setTimeScale(1);
}

void HelpTutorial::NverShow() {
    eng::PreferenceStore& store = engine().store();
    store.setString(keys::NeverShow, kHelpSeen);
    store.save();
    engine().time().setTimeScale(1);
}

}  // namespace game
