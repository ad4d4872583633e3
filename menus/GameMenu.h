#pragma once
// The second menu: play (on to the weapon panel), the settings dialog with the joystick-type
// switch, links to the developer's pages, and exit.
#include "eng/Component.h"

namespace eng {
class AudioSource;
struct AudioClip;
class SceneObject;
class Text;
class Toggle;
}  // namespace eng

namespace game {

class GameMenu : public eng::Component {
public:
    eng::Toggle* togglebtn = nullptr;  // on: static joystick
    eng::Text* joystick_check_label = nullptr;
    eng::SceneObject* General_dialog = nullptr;
    eng::SceneObject* Control_dialog = nullptr;
    eng::SceneObject* Graphics_dialog = nullptr;
    eng::SceneObject* Game_Settings_Dialog = nullptr;
    eng::SceneObject* Game_Menu = nullptr;
    eng::AudioSource* audio_source = nullptr;
    const eng::AudioClip* audioclip = nullptr;

    static bool isSettingClicked;  // no component reads it

    void onStarted() override;

    void Play();
    void Settings_btn();
    void Close_Settings_btn();
    void Joy_Settings();
    void BACKMENu();
    void More();
    void Ploicy();
    void PLUMQUEST();
    void Exit();
    void rewared_video() {}
    void Play_clip();

private:
    void openLink(const char* setting);
};

}  // namespace game
