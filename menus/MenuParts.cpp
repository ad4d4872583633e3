/*
 * Plays menu animations in or out, singly or in list order, passing over null entries so that
 * callers need no check.
 */
#include "menus/MenuParts.h"

#include "eng/UiAnimation.h"

namespace game {

void playIn(eng::UiAnimation* a) {
    if (a) a->PlayIn();
}

void playOut(eng::UiAnimation* a) {
    if (a) a->PlayOut();
}

void playInAll(const std::vector<eng::UiAnimation*>& all) {
    for (eng::UiAnimation* a : all)
        playIn(a);
}

void playOutAll(const std::vector<eng::UiAnimation*>& all) {
    for (eng::UiAnimation* a : all)
        playOut(a);
}

}  // namespace game
