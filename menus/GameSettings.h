#pragma once
// The settings dialog's tabs (General, Control, Graphics) and the look sliders. The sliders
// start from the stored values, are stored every frame and reach the mouse look through their
// change handlers (and, after a restart, through the level's player start).
#include <string>

#include "eng/Component.h"

namespace eng {
class SceneObject;
class Slider;
class Text;
}  // namespace eng

namespace game {

class GameSettings : public eng::Component {
public:
    eng::SceneObject* General_dialog = nullptr;
    eng::SceneObject* Control_dialog = nullptr;
    eng::SceneObject* Graphics_dialog = nullptr;
    eng::Text* smooth_text = nullptr;
    eng::Slider* Smooth_speed = nullptr;
    eng::Text* sen_valuse = nullptr;
    eng::Slider* Senstivity = nullptr;

    void onStarted() override;
    void onFrame() override;

    void Genral_btn();
    void Control_btn();
    void Graphics_btn();
    void Mouse_senetivity();
    void SmoothSpeed_Settings();
    void Reset_Settings();

    // The labels: the value rounded half to even to `decimals` places, in its shortest form.
    static std::string label(float value, int decimals);

private:
    void showTab(eng::SceneObject* tab);
};

}  // namespace game
