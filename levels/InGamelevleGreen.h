#pragma once
// The in-level flow of the scenes with the level director: level and coin labels, pause,
// success (kill counter at the kill target) and failure (mirrored health at 0), the cleared
// and failed dialogs, next level in the same scene, restart and menu. Interstitials on
// pause, on failure and on next level.
#include <vector>

#include "eng/Component.h"

namespace eng {
class AudioSource;
struct AudioClip;
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace game {

class InGamelevleGreen : public eng::Component {
public:
    static int totalEnemies;    // kill target of the current level
    static bool isGameStopped;  // paused, failed or cleared

    const eng::AudioClip* buttonAudio = nullptr;
    eng::AudioSource* buttonAudiosource = nullptr;
    const eng::AudioClip* musicAudio = nullptr;
    eng::AudioSource* musicAudiosourse = nullptr;
    std::vector<eng::SceneObject*> clearedObjects;
    std::vector<eng::SceneObject*> clearedObjectsoff;
    std::vector<eng::SceneObject*> PauseObjects;
    eng::SceneObject* LoadingObject = nullptr;
    eng::Image* ProgressBar = nullptr;
    eng::Text* progressTextl = nullptr;
    eng::SceneObject* Dialog_Over = nullptr;
    std::vector<eng::SceneObject*> Dialog_Oversoff;
    eng::SceneObject* Dialog_Cleared = nullptr;
    eng::Text* coinz = nullptr;
    eng::Text* Level_no = nullptr;
    bool admobsss = false;  // the end of the level was handled once
    // Set once a restart or the menu starts loading: the level no longer plays or fails,
    // so a dead player cannot show a second interstitial while the next scene loads.
    bool leaving_ = false;
    // Set at success: a won level stays won until the player's choice. The player takes no
    // damage and no failure is decided while the next wave bites through the cleared delay.
    bool cleared_ = false;

    void onStarted() override;
    void onFrame() override;

    void Pause_button();
    void Resume_Pause();
    void Next_LevelMode();
    void Restrat_levelMode();
    void Menu();
    void delayMap() {}
    void CallInsatiator() {}
    void DelayGameCleare();  // run by name 4 seconds after success
    void Play_clip(const eng::AudioClip* clip);
    void MusicClip(const eng::AudioClip* clip);

    void dumpState(nlohmann::json& entry) const override;

private:
    void showLevelLabel();
    void loadWithBar(const std::string& scene);
    void setCleared(bool cleared);
};

}  // namespace game
