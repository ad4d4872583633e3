/*
 * Picks a random picture at start, and again at each interval if time is positive, then opens the
 * link with the same index on a press. rand connects the two steps.
 */
#include "ads/AddNativeShowMy.h"

#include "eng/Engine.h"
#include "eng/Image.h"

namespace game {

void AddNativeShowMy::onStarted() {
    if (sprites.empty()) {
        engine().logLine("AddNativeShowMy on \"" + object().name() + "\": no pictures");
        return;
    }
    // The scheduled calls end with this component.
    if (time > 0)
        scheduleRepeating("AddRepeatFTN1", 0, time);
    else
        schedule("AddRepeatFTN1", 0);
}

void AddNativeShowMy::AddRepeatFTN1() {
    if (sprites.empty()) return;
    // Used as an index at once, so the range must exclude its upper bound: 3 pictures give 0 to 2.
    rand = engine().random().rangeInt(0, static_cast<int>(sprites.size()));
    if (auto* image = object().get<eng::Image>()) image->sprite = sprites[rand];
}

void AddNativeShowMy::AddBtnCall() {
    auto* image = object().get<eng::Image>();
    if (!image || rand < 0 || rand >= static_cast<int>(sprites.size())) return;
    // Opens nothing while the image shows something other than the chosen picture.
    if (image->sprite != sprites[rand]) return;
    if (rand >= static_cast<int>(URLs.size())) {
        engine().logLine("AddNativeShowMy on \"" + object().name() + "\": no link for picture " +
                         std::to_string(rand));
        return;
    }
    engine().openUrl(URLs[rand]);
}

}  // namespace game
