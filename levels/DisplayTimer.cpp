#include "levels/DisplayTimer.h"

#include "eng/Engine.h"
#include "eng/Text.h"
#include "foundation/NumberFormat.h"
#include "levels/KitAdditions.h"

namespace game {

namespace {
constexpr float kStepSlack = 0.01f;  // hundredths: far above float error, far below a frame
}  // namespace

bool DisplayTimer::isGameOver = false;
float DisplayTimer::minutes = 0;
float DisplayTimer::seconds = 0;

void DisplayTimer::onStarted() {
    isGameOver = false;
}

void DisplayTimer::onFrame() {
    if ((minutes <= 0 && seconds <= 0) || FirstPersonPlayer::curr_health <= 1) {
        isGameOver = true;
        return;
    }
    // miliseconds starts at 0, so the first one-second step comes in the first frame. Sixty
    // frames of 1/60 s leave a float a hair above 0: a step is due within that slack, and
    // what a frame overshoots is carried, so each step comes after one second of game time.
    if (miliseconds <= kStepSlack) {
        if (seconds <= 0) {
            minutes -= 1;
            seconds = 59;
        } else {
            seconds -= 1;
        }
        miliseconds += 100;
        if (miliseconds <= kStepSlack) miliseconds = 100;  // a frame longer than a second
    }
    miliseconds -= 100 * engine().time().frameTime();
    if (timer) timer->text = shortestForm(minutes) + ":" + shortestForm(seconds);
}

void DisplayTimer::OpenLink1() {
    engine().openUrl(link_1);
}
void DisplayTimer::OpenLink2() {
    engine().openUrl(link_2);
}

}  // namespace game
