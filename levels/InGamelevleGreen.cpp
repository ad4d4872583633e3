/*
 * Runs a level from its start to its end, comparing the static kill counter and the mirrored
 * health in each frame. A success is recorded at once and shown later by DelayGameCleare;
 * Next_LevelMode then resets the level state inside the running scene, whereas Restrat_levelMode
 * and Menu go through loadWithBar, which silences onFrame. Three flags divide the work:
 * isGameStopped blocks a repeated success, admobsss a repeated failure interstitial, and cleared_
 * a failure after a success.
 */
#include "levels/InGamelevleGreen.h"

#include <nlohmann/json.hpp>
#include <string>

#include "eng/Engine.h"
#include "eng/Widgets.h"
#include "foundation/AsynchronousLoad.h"
#include "foundation/PrefKeys.h"
#include "foundation/Scenes.h"
#include "foundation/SoundRules.h"
#include "foundation/StoreMath.h"
#include "levels/DisplayTimer.h"
#include "levels/Interstitial.h"
#include "levels/KitAdditions.h"
#include "levels/Level1.h"
#include "levels/MasterSound.h"
#include "levels/ShowAll.h"

namespace game {

// Must be set before the first onFrame, as onStarted leaves it alone: at its initial 0, a kill
// counter of 0 already meets the target.
int InGamelevleGreen::totalEnemies = 0;
bool InGamelevleGreen::isGameStopped = false;

void InGamelevleGreen::onStarted() {
    eng::PreferenceStore& store = engine().store();
    admobsss = false;
    // Static, so it would otherwise bring the kills of an earlier scene into this one.
    CreatureAI::death_counter = 0;
    int level = store.getInt(keys::currlevel1);
    // A stored 0 becomes 1. This comes before showLevelLabel, which reads the number back from the
    // store.
    if (level <= 0) store.setInt(keys::currlevel1, addSaturating(level, 1));
    showLevelLabel();
    setAllActive(clearedObjects, false);
    setAllActive(clearedObjectsoff, true);
    setAllActive(PauseObjects, false);
    applyMasterSound(engine());
    isGameStopped = false;
    admobsss = false;
    setActiveIfSet(Dialog_Over, false);
    setActiveIfSet(Dialog_Cleared, false);
    setActiveIfSet(LoadingObject, false);
    engine().time().setTimeScale(1);
    MusicClip(musicAudio);
}

void InGamelevleGreen::onFrame() {
    // Restrat_levelMode clears admobsss, so without this return a player still at 0 health would
    // run through the failure branch again.
    if (leaving_) return;
    eng::Time& time = engine().time();
    // Acts in every frame while the key is held; no panel is shown.
    if (engine().input().held(eng::Key::Escape)) {
        isGameStopped = true;
        time.setTimeScale(0);
    }
    if (coinz) coinz->text = std::to_string(engine().store().getInt(keys::coins));
    // Failure is tested first: a frame where both hold ends as a failure.
    if (!cleared_ && FirstPersonPlayer::curr_health <= 0) {
        time.setTimeScale(0);
        setActiveIfSet(Dialog_Over, true);
        setAllActive(Dialog_Oversoff, false);
        // The dialog calls above repeat in each frame of a failure; this guard holds the
        // interstitial to one.
        if (!admobsss) {
            isGameStopped = true;
            admobsss = true;
            showInterstitial(engine());
        }
    }
    // A failure in this frame has already set isGameStopped, which skips this branch.
    if (CreatureAI::death_counter >= totalEnemies && !isGameStopped) {
        if (!admobsss) {
            isGameStopped = true;
            admobsss = true;
        }
        setCleared(true);
        schedule("DelayGameCleare", 4);
    }
}

// Leaves the time scale as it is, so the scene goes on behind the dialog and the player depends on
// the invulnerability from setCleared until the next level.
void InGamelevleGreen::DelayGameCleare() {
    setActiveIfSet(Dialog_Cleared, true);
    isGameStopped = true;
    setAllActive(clearedObjects, true);
    setAllActive(clearedObjectsoff, false);
}

void InGamelevleGreen::Pause_button() {
    isGameStopped = true;
    admobsss = false;
    engine().time().setTimeScale(0);
    setAllActive(PauseObjects, true);
    Play_clip(buttonAudio);
    showInterstitial(engine());
}

void InGamelevleGreen::Resume_Pause() {
    isGameStopped = false;
    admobsss = false;
    engine().time().setTimeScale(1);
    setAllActive(clearedObjectsoff, true);
    setAllActive(PauseObjects, false);
    Play_clip(buttonAudio);
}

void InGamelevleGreen::Next_LevelMode() {
    eng::PreferenceStore& store = engine().store();
    int index = store.getInt(keys::currentIndexEnimies);
    // Steps through the roster and wraps: with a length of 3 the index goes 0, 1, 2, 0. A length
    // of 0 also gives 0, since no index from 0 up is below -1.
    store.setInt(keys::currentIndexEnimies,
                 index < store.getInt(keys::totalEnimiesLenght) - 1 ? index + 1 : 0);
    totalEnemies = addSaturating(totalEnemies, 1);
    store.setInt(keys::totalenemies, totalEnemies);
    Level1::SpawnCount = 4;
    // The roster length read back under the old key name; nothing acts on it.
    Level1::totalEnimiesLenght = store.getInt(keys::LenghtEnimes);
    addToStoredInt(store, keys::currlevel1, 1);
    // Follows the change of the stored number, because the label is built from the store.
    showLevelLabel();
    // The new level plays as the first did: its pause button, crosshair and no cleared stars.
    setAllActive(clearedObjects, false);
    setAllActive(clearedObjectsoff, true);
    FirstPersonPlayer::curr_health = 100;
    engine().time().setTimeScale(1);
    // Without this the old kills would count towards the new target: at 5 kills and a target
    // raised to 6, one more would clear the level.
    CreatureAI::death_counter = 0;
    setCleared(false);
    setActiveIfSet(Dialog_Cleared, false);
    isGameStopped = false;
    admobsss = false;
    Play_clip(buttonAudio);
    showInterstitial(engine());
}

void InGamelevleGreen::Restrat_levelMode() {
    admobsss = false;
    // Sets leaving_ before the flags and counters below are reset, so onFrame does not act on the
    // reset values while the scene loads.
    loadWithBar(engine().sceneName());
    isGameStopped = false;
    setActiveIfSet(Dialog_Over, false);
    setActiveIfSet(Dialog_Cleared, false);
    CreatureAI::death_counter = 0;
    // onStarted resets only death_counter, so this one has to be cleared here.
    CreatureAI::death_counter2 = 0;
    DisplayTimer::isGameOver = false;
    engine().time().setTimeScale(1);
    Play_clip(buttonAudio);
}

void InGamelevleGreen::Menu() {
    loadWithBar(scenes::GameMenu);
    Play_clip(buttonAudio);
}

void InGamelevleGreen::loadWithBar(const std::string& scene) {
    // Nothing in this class sets it back to false: once a load begins, this component's onFrame
    // does no more work.
    leaving_ = true;
    setActiveIfSet(LoadingObject, true);
    LoadStyle style;
    style.fill = LoadStyle::Fill::ShownProgress;
    style.fillImage = ProgressBar;
    style.label = LoadStyle::Label::RoundedShown;
    style.text = progressTextl;
    startRoutine(asynchronousLoad(engine(), scene, style));
}

// The flag and the player's invulnerability change together here; writing cleared_ alone would let
// a winner be hurt or leave the next level without damage.
void InGamelevleGreen::setCleared(bool cleared) {
    cleared_ = cleared;
    setPlayerInvulnerable(engine(), cleared);
}

// Reads the store and not a field, so callers must write the new number first. A scene without the
// label is fine.
void InGamelevleGreen::showLevelLabel() {
    if (Level_no)
        Level_no->text = "LEVEL " + std::to_string(engine().store().getInt(keys::currlevel1));
}

void InGamelevleGreen::Play_clip(const eng::AudioClip* clip) {
    playClick(engine().store(), buttonAudiosource, clip, ClickRule::StopWhenOff);
}

void InGamelevleGreen::MusicClip(const eng::AudioClip* clip) {
    playMusic(engine().store(), musicAudiosourse, clip, MusicRule::WhenOne);
}

void InGamelevleGreen::dumpState(nlohmann::json& entry) const {
    entry["admobsss"] = admobsss;
}

}  // namespace game
