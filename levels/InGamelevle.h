#pragma once
// The in-level flow that keeps its own kill target ("spawnenemy") and level number
// ("levellevels"): no level director, no advertisements, no music.
//
// A level must always be able to end: while the kill target is not met, the creatures alive
// plus those the scene's creature spawner will still place never fall short of the kills
// still needed (the next level's higher target, or kills made in the cleared delay, would
// otherwise leave a level with nothing to kill). Once cleared, a level stays cleared: the
// player takes no damage and no failure is decided until the player's choice.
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
    bool cleared_ = false;  // set at success, until NEXT LEVEL (RESTART and MENU reload)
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
    void setCleared(bool cleared);
    // Raises the spawner's count by what the kill target still lacks.
    void keepTargetReachable();
};

}  // namespace game
