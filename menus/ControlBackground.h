#pragma once
// The main menu: animated buttons, the settings panel with the music and sound switches, the
// quit dialog, sharing, and the way into the two campaigns. Choosing a campaign sets
// isDryScene, which every later screen of the campaign reads.
#include <string>
#include <vector>

#include "eng/Component.h"

namespace eng {
class AudioSource;
struct AudioClip;
class SceneObject;
class Toggle;
class UiAnimation;
}  // namespace eng

namespace game {

class ControlBackground : public eng::Component {
public:
    int levl1 = 0;  // copies of "currlevel1" and "currlevel2" read at start
    int levl2 = 0;
    eng::UiAnimation* QuitDialog = nullptr;
    std::vector<eng::UiAnimation*> menuAnims;
    eng::UiAnimation* setting_pannel_anim = nullptr;
    eng::AudioSource* audio_source = nullptr;  // found on "Main Camera" at start
    const eng::AudioClip* audioclip = nullptr;
    eng::AudioSource* musicBk = nullptr;
    eng::Toggle* musicOnTogglebtn = nullptr;
    eng::SceneObject* MusicOn = nullptr;
    eng::SceneObject* MusicOff = nullptr;
    eng::Toggle* SoundOnTogglebtn = nullptr;
    eng::SceneObject* SoundOn = nullptr;
    eng::SceneObject* SoundOff = nullptr;
    bool music = false;  // no behaviour depends on it

    // Which campaign the screens after the menu serve: true is campaign 1, false campaign 2.
    static bool isDryScene;

    void onCreated() override;
    void onStarted() override;

    void OpenSettings();
    void closeSettings();
    void QuitGAme();
    void QuitNo();
    void QuitYes();
    void exit();
    void StartGame();
    void CloseScenePannel();
    void weaponSceneLoadDry(bool sceneName);
    void weaponSceneLoadSnowGreen(const std::string& sceneName);
    void ShareGame();
    void MusicOn_toggle();
    void SoundOn_toggle();
    void Play_clip();

private:
    void runMusic(bool on);
    void showMusic(bool on);
    void showSound(bool on);
    void loadCampaignScene(const std::string& scene);
};

}  // namespace game
