#pragma once
// A self-made native ad: an image button that shows a random promotion picture, changes it
// every `time` seconds, and opens the link of the picture shown when pressed.
#include <string>
#include <vector>

#include "eng/Component.h"

namespace game {

class AddNativeShowMy : public eng::Component {
public:
    static constexpr const char* kTypeName = "AddNativeShowMy";

    std::vector<std::string> sprites;  // picture names
    std::vector<std::string> URLs;     // the link of each picture, in the same order
    float time = 0;                    // seconds between pictures; 0 or less: one picture
    int rand = 0;                      // index of the picture last chosen

    void onStarted() override;
    void AddRepeatFTN1();
    void AddBtnCall();
};

}  // namespace game
