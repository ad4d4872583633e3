#pragma once
// The mission mode choice: hostage rescue, bomb disposal, level mode or zombies. Each choice
// brings its panel into view, takes the other three out and records the mode in four shared
// flags (nothing reads them yet).
#include "eng/Component.h"

namespace eng {
class AudioSource;
struct AudioClip;
class UiAnimation;
}  // namespace eng

namespace game {

class MissionSelect : public eng::Component {
public:
    eng::UiAnimation* Dust_hostage = nullptr;
    eng::UiAnimation* Dust_bombgs = nullptr;
    eng::UiAnimation* Dust_levelg = nullptr;
    eng::UiAnimation* Dust_Zombiesgg = nullptr;
    eng::AudioSource* audio_source = nullptr;
    const eng::AudioClip* audioclip = nullptr;

    static bool isHosatge, isLevelMode, isbombsDisposal, iszombies;

    void onStarted() override;

    void hostage();
    void bomb();
    void level_mode();
    void Zombies_level();
    void Back_menu();
    void Play_clip();

private:
    // The four panels in the order bomb, hostage, level, zombies; `in` is the one brought in.
    void show(eng::UiAnimation* in);
    static void setFlags(bool hostageMode, bool bombMode, bool levelMode, bool zombiesMode);
};

}  // namespace game
