/*
 * Runs a row of objects that slides sideways one spacing at a time, with the object in the middle
 * brought forward and spinning. Starting up places the row around the saved index; each frame then
 * works out which ways it may scroll, reads the arrow keys and turns the focused object. A scroll
 * starts one routine per object, and the routine of the object arriving in the middle sets
 * selectedObject, from which currentIndex is worked out again every frame. lockMovement is held
 * from the start of a step until its routines end, so steps do not overlap.
 */
#include "shop/CharacterSelectionController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "eng/ClipAnimation.h"
#include "eng/Engine.h"
#include "shop/ExampleShopController.h"

namespace game {

namespace {
eng::Vec3 lerp(eng::Vec3 a, eng::Vec3 b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void CharacterSelectionController::onStarted() {
    moveRight = {m_Spacing, 0, 0};
    moveLeft = {-m_Spacing, 0, 0};
    moveForward = {0, 0, m_ZoomZ};
    if (m_CharacterViewCamera) m_CharacterViewCamera->setPosition({0, 0, m_CameraDistance});
    const float n = static_cast<float>(m_Characters.size());
    // The limits lie one spacing beyond the row's reach with an end object in focus: 4 objects 2
    // apart give -8 and 8. They must be set before PlaceCharacters, which starts from maxLeft.
    maxLeft = -(m_Spacing * n);
    maxRight = m_Spacing * n;
    savedIndex = engine().store().getInt(savedIndexPreferenceStore, savedIndex);
    PlaceCharacters();
    currentIndex = indexOf(selectedObject);
}

int CharacterSelectionController::indexOf(const eng::SceneObject* o) const {
    if (!o) return -1;
    auto it = std::find(m_Characters.begin(), m_Characters.end(), o);
    return it == m_Characters.end() ? -1 : static_cast<int>(it - m_Characters.begin());
}

void CharacterSelectionController::PlaceCharacters() {
    const int n = static_cast<int>(m_Characters.size());
    // Puts the saved object at x = 0; a saved index of n leaves every object left of it.
    float x = savedIndex == 0   ? 0
              : savedIndex == n ? maxLeft
                                : maxLeft + m_Spacing * static_cast<float>(n - savedIndex);
    for (eng::SceneObject* o : m_Characters) {
        if (o) {
            o->setPosition({x, 0, 0});
            if (x == 0) {
                selectedObject = o;
                o->setPosition({x, o->position().y, m_ZoomZ});
            }
        }
        // An empty slot still takes up its space, so positions keep matching indices.
        x += m_Spacing;
    }
}

void CharacterSelectionController::onFrame() {
    // Both ends of the row are measured below, so neither may be missing.
    if (m_Characters.empty() || !m_Characters.front() || !m_Characters.back()) return;
    const int last = static_cast<int>(m_Characters.size()) - 1;
    const float firstX = m_Characters.front()->position().x;
    const float lastX = m_Characters.back()->position().x;
    if (firstX > maxLeft && currentIndex != last)
        scrollRight = true;
    else if (firstX == maxLeft)
        scrollRight = false;
    if (lastX < maxRight && currentIndex != 0) {
        // Nothing in focus (-1) has no clip to play.
        if (eng::SceneObject* focused = GetObjectAtIndex(currentIndex))
            if (auto* clip = focused->get<eng::ClipAnimation>()) clip->play();
        scrollLeft = true;
    } else if (lastX == maxRight) {
        scrollLeft = false;
    }
    if (useDirectionalKeys) {
        const eng::Input& in = engine().input();
        // During a step a key press is dropped here without a sound, while a direct call to
        // ScrollLeft still clicks.
        if (scrollLeft && in.pressed(eng::Key::Left) && !lockMovement) ScrollLeft();
        if (scrollRight && in.pressed(eng::Key::Right) && !lockMovement) ScrollRight();
    }
    if (selectedObject) {
        const float degrees = m_RotateSpeed * engine().time().frameTime();
        // Multiplying on the left turns the object about the world's vertical axis, whatever its
        // own tilt. The angle scales with frame time, so the speed is in degrees per second.
        selectedObject->setRotation(eng::Quat::fromYawPitchRoll(degrees, 0) *
                                    selectedObject->rotation());
    }
    currentIndex = indexOf(selectedObject);
}

void CharacterSelectionController::click() {
    if (exampleshop_btnFunction) exampleshop_btnFunction->Play_clip(buttonAudio);
}

// Moves the row to the right, which brings the left neighbour into the middle. The click sounds
// even when no step starts.
void CharacterSelectionController::ScrollLeft() {
    if (scrollLeft && !lockMovement && currentIndex != 0 && !m_Characters.empty()) {
        lockMovement = true;
        step(moveRight);
    }
    click();
}

void CharacterSelectionController::ScrollRight() {
    const int last = static_cast<int>(m_Characters.size()) - 1;
    // The index test is what stops the row at its end: with 4 objects 2 apart and the last in
    // focus, the first stands at -6, still right of maxLeft at -8, so scrollRight may remain true.
    if (scrollRight && !lockMovement && currentIndex != last && !m_Characters.empty()) {
        lockMovement = true;
        step(moveLeft);
    }
    click();
}

void CharacterSelectionController::step(eng::Vec3 offset) {
    // Every object moves together, so the step ends for all of them in the same frame.
    for (eng::SceneObject* o : m_Characters)
        if (o) startRoutine(moveObject(o, offset));
}

// Picks one of three paths from where the object starts and would end. With spacing 2 and a step
// to the left, the object at x = 2 ends at 0 and comes forward to m_ZoomZ, the focused one goes
// from 0 to -2 and back to z = 0, and the rest just slide. The start is read once, before the
// loop, so the path cannot change midway.
eng::Routine CharacterSelectionController::moveObject(eng::SceneObject* o, eng::Vec3 d) {
    float t = 0;
    const eng::Vec3 origin = o->position();
    const eng::Vec3 end = origin + d;
    while (t < 1) {
        // m_MovementSpeed is the step's length in seconds, so a larger value is slower: 0.5 takes
        // about 30 frames at 60 per second. Zero or less finishes in one frame.
        t = m_MovementSpeed > 0 ? t + engine().time().frameTime() / m_MovementSpeed : 1;
        // The last frame usually carries t past 1; clamping makes the object stop at its end
        // point.
        const float k = std::clamp(t, 0.0f, 1.0f);
        if (origin.z != m_ZoomZ && end.x != 0) {
            o->setPosition(lerp(origin, origin + d, k));
        } else if (origin.z != m_ZoomZ) {
            // The object that lands in the middle comes forward and takes the focus.
            o->setPosition(lerp(origin, origin + moveForward + d, k));
            // Set from the first frame of the step, so the newcomer already spins on its way in.
            selectedObject = o;
        } else {
            // The focused object leaves back to the row.
            o->setPosition(lerp(origin, {origin.x + d.x, origin.y + d.y, 0}, k));
        }
        co_await eng::WaitFrame{};
    }
    // Reached one frame wait after the final positions are set, and only then can the next step
    // start.
    lockMovement = false;
}

// Returns null for -1, for an index past the end and for an empty slot, so callers must check.
eng::SceneObject* CharacterSelectionController::GetObjectAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Characters.size())) return nullptr;
    return m_Characters[static_cast<size_t>(index)];
}

void CharacterSelectionController::SaveSelection() {
    savedIndex = currentIndex;
    // onStarted reads the same key to place the row, so this choice is in the middle the next time
    // it starts.
    engine().store().setInt(savedIndexPreferenceStore, savedIndex);
}

void CharacterSelectionController::dumpState(nlohmann::json& entry) const {
    entry["current_index"] = currentIndex;
    entry["lock_movement"] = lockMovement;
}

}  // namespace game
