/*
 * Keeps current and previous key and mouse state, and turns held keys into axis values. beginFrame
 * saves the current state as the previous one and clears the mouse delta, so it must run before a
 * frame's new input is applied. An axis override takes precedence over the keys until it is
 * removed.
 */
#include "eng/Input.h"

namespace eng {

namespace {
// Indexed by Key value, so the order must match the enum. The assert catches a differing count,
// not swapped names.
const char* const kKeyNames[] = {
    "Escape", "Return", "Space", "Up", "Down", "Left", "Right", "LeftShift", "RightShift",
    "A",      "B",      "C",     "D",  "E",    "F",    "G",     "H",         "I",
    "J",      "K",      "L",     "M",  "N",    "O",    "P",     "Q",         "R",
    "S",      "T",      "U",     "V",  "W",    "X",    "Y",     "Z",         "0",
    "1",      "2",      "3",     "4",  "5",    "6",    "7",     "8",         "9"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));
}  // namespace

const char* cursorLockName(CursorLock lock) {
    switch (lock) {
        case CursorLock::Locked:
            return "locked";
        case CursorLock::Confined:
            return "confined";
        case CursorLock::None:
            break;
    }
    return "none";
}

// The match is exact and case-sensitive: "W" is found, "w" gives nullopt.
std::optional<Key> keyFromName(const std::string& name) {
    for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* keyName(Key k) {
    return kKeyNames[static_cast<size_t>(k)];
}

void Input::beginFrame() {
    heldBefore_ = held_;
    mouseBefore_ = mouse_;
    mouseDelta_ = {};
}

float Input::axis(const std::string& name) const {
    if (auto it = axisOverride_.find(name); it != axisOverride_.end()) return it->second;
    // Opposite keys cancel: W with S gives 1 - 1 = 0, while W with Up still gives 1.
    if (name == "Vertical")
        return (held(Key::W) || held(Key::Up) ? 1.0f : 0.0f) -
               (held(Key::S) || held(Key::Down) ? 1.0f : 0.0f);
    if (name == "Horizontal")
        return (held(Key::D) || held(Key::Right) ? 1.0f : 0.0f) -
               (held(Key::A) || held(Key::Left) ? 1.0f : 0.0f);
    return 0;
}

void Input::setAxisOverride(const std::string& name, std::optional<float> value) {
    // Values are clamped to -1..1, so 2.5 is stored as 1; nullopt hands the axis back to the keys.
    if (value)
        axisOverride_[name] = *value < -1 ? -1 : (*value > 1 ? 1 : *value);
    else
        axisOverride_.erase(name);
}

}  // namespace eng
