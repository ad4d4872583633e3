#pragma once
// The mission countdown, minutes:seconds, and the game-over flag it raises when the
// countdown has run out or the player's mirrored health is 1 or less. The scene sets the
// starting countdown.
#include <string>

#include "eng/Component.h"

namespace eng {
class Text;
}

namespace game {

class DisplayTimer : public eng::Component {
public:
    static bool isGameOver;
    static float minutes;
    static float seconds;

    std::string link_1;  // web addresses of the two link buttons
    std::string link_2;
    eng::Text* timer = nullptr;
    float miliseconds = 0;  // hundredths left until the next one-second step

    void onStarted() override;
    void onFrame() override;
    void OpenLink1();
    void OpenLink2();
};

}  // namespace game
