/*
 * Turns button handlers into a mode choice: each one moves the panels through show() and writes
 * the flags through setFlags(), then plays the click. The flags are static, so they outlive the
 * component and hold until the next choice or the next onStarted().
 */
#include "menus/MissionSelect.h"

#include "eng/Engine.h"
#include "foundation/Scenes.h"
#include "foundation/SoundRules.h"
#include "menus/MenuParts.h"

namespace game {

bool MissionSelect::isHosatge = false;
bool MissionSelect::isLevelMode = false;
bool MissionSelect::isbombsDisposal = false;
bool MissionSelect::iszombies = false;

// Overwrites all four, so callers pass exactly one true to keep the modes exclusive: (false, true,
// false, false) leaves only isbombsDisposal set.
void MissionSelect::setFlags(bool hostageMode, bool bombMode, bool levelMode, bool zombiesMode) {
    isHosatge = hostageMode;
    isbombsDisposal = bombMode;
    isLevelMode = levelMode;
    iszombies = zombiesMode;
}

void MissionSelect::show(eng::UiAnimation* in) {
    for (eng::UiAnimation* a : {Dust_bombgs, Dust_hostage, Dust_levelg, Dust_Zombiesgg}) {
        if (a == in)
            playIn(a);
        else
            playOut(a);
    }
}

// Every visit starts in level mode with all four panels out.
void MissionSelect::onStarted() {
    show(nullptr);
    // The engine owns the time scale, so a value set earlier could otherwise still apply here.
    engine().time().setTimeScale(1);
    setFlags(false, false, true, false);
}

void MissionSelect::hostage() {
    show(Dust_hostage);
    setFlags(true, false, false, false);
    Play_clip();
}

void MissionSelect::bomb() {
    setFlags(false, true, false, false);
    show(Dust_bombgs);
    Play_clip();
}

void MissionSelect::level_mode() {
    setFlags(false, false, true, false);
    show(Dust_levelg);
    Play_clip();
}

void MissionSelect::Zombies_level() {
    setFlags(false, false, false, true);
    show(Dust_Zombiesgg);
    Play_clip();
}

void MissionSelect::Back_menu() {
    Play_clip();
    // The scene changes at the end of the frame, and the flags keep the last choice.
    engine().loadScene(scenes::kFirstSceneIndex);
}

void MissionSelect::Play_clip() {
    playClick(engine().store(), audio_source, audioclip, ClickRule::Always);
}

}  // namespace game
