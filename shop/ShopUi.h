#pragma once
// Small null-safe steps the shop screens repeat: a reference left empty in the scene is
// skipped, as the game skips every missing object.
#include <string>

#include "eng/Text.h"
#include "eng/UiAnimation.h"
#include "levels/ShowAll.h"

namespace game {

inline void setText(eng::Text* label, const std::string& text) {
    if (label) label->text = text;
}
inline void playIn(eng::UiAnimation* element) {
    if (element) element->PlayIn();
}
inline void playOut(eng::UiAnimation* element) {
    if (element) element->PlayOut();
}

}  // namespace game
