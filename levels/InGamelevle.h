#pragma once
// The in-level flow that keeps its own kill target ("spawnenemy") and level number
// ("levellevels"): no level director, no advertisements, no music.
#include "eng/Component.h"

namespace eng {
class AudioSource;
struct AudioClip;
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace game {

class InGamelevle : public eng::Component {
public:
    static bool isGameStopped;

    eng::SceneObject* LoadingObject = nullptr;
    eng::Image* ProgressBar = nullptr;
    eng::Text* progressTextl = nullptr;
    int counter_enemy = 1;  // kill target; replaced at start
    eng::SceneObject* Pause_dialog = nullptr;
    eng::SceneObject* Dialog_Over = nullptr;
    eng::SceneObject* Dialog_Cleared = nullptr;
    eng::Text* death_text = nullptr;
    eng::Text* coinz = nullptr;
    eng::Text* Level_no = nullptr;
    bool admobsss = false;
    eng::AudioSource* audioS = nullptr;  // the "Main Camera" source, found at start
    const eng::AudioClip* ButtonClip = nullptr;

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
    void PlayClick();

    void dumpState(nlohmann::json& entry) const override;

private:
    void loadWithBar(const std::string& scene);
};

}  // namespace game
