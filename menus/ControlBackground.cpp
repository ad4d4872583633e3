/*
 * Runs the main menu: its buttons swap animated panels, its two switches store and show the music
 * and sound settings, and its campaign buttons start a scene load. onStarted brings the screen to
 * a known state, and the handlers then move it from there. The campaign choice is kept in the
 * static isDryScene, which is set before the load begins.
 */
#include "menus/ControlBackground.h"

#include "eng/AudioSource.h"
#include "eng/Engine.h"
#include "eng/Widgets.h"
#include "foundation/AsynchronousLoad.h"
#include "foundation/PrefKeys.h"
#include "foundation/Scenes.h"
#include "foundation/SoundRules.h"
#include "menus/MenuParts.h"

namespace game {

// Static, so the choice does not end with this component when another scene is loaded.
bool ControlBackground::isDryScene = false;

namespace {
// Campaign 2 opens once campaign 1's level counter reads exactly this.
constexpr int kCampaign2Gate = 10;
}  // namespace

// Every visit to the main menu starts without a campaign chosen.
void ControlBackground::onCreated() {
    isDryScene = false;
}

void ControlBackground::onStarted() {
    eng::PreferenceStore& store = engine().store();
    // These are copies taken at start; weaponSceneLoadDry reads the counter from the store again
    // when it decides.
    levl1 = store.getInt(keys::currlevel1);
    levl2 = store.getInt(keys::currlevel2);
    // The opening state is menu in, both panels out. OpenSettings and QuitGAme reverse it for one
    // panel each, and closeSettings and QuitNo restore it.
    playInAll(menuAnims);
    playOut(setting_pannel_anim);
    playOut(QuitDialog);
    eng::SceneObject* camera = engine().find("Main Camera");
    // Stays null when the scene has no object of that name or the camera has no audio source.
    audio_source = camera ? camera->get<eng::AudioSource>() : nullptr;
    // The switches start as the scene set them; the stored settings are only logged. Setting a
    // switch to the state it has fires nothing, so nothing is stored here.
    if (musicOnTogglebtn) {
        const bool on = musicOnTogglebtn->isOn();
        runMusic(on);
        showMusic(on);
        musicOnTogglebtn->setOn(on);
    }
    engine().logLine("Music status: " + std::to_string(store.getInt(keys::Music)));
    if (SoundOnTogglebtn) {
        const bool on = SoundOnTogglebtn->isOn();
        showSound(on);
        SoundOnTogglebtn->setOn(on);
    }
    engine().logLine("Sound status: " + std::to_string(store.getInt(keys::Sound)));
}

void ControlBackground::runMusic(bool on) {
    if (!musicBk) return;
    if (on)
        musicBk->play();
    else
        musicBk->stop();
}

void ControlBackground::showMusic(bool on) {
    setActiveIfSet(MusicOn, on);
    setActiveIfSet(MusicOff, !on);
}

void ControlBackground::showSound(bool on) {
    setActiveIfSet(SoundOn, on);
    setActiveIfSet(SoundOff, !on);
}

void ControlBackground::OpenSettings() {
    playOutAll(menuAnims);
    playIn(setting_pannel_anim);
}

void ControlBackground::closeSettings() {
    engine().store().save();
    playOut(setting_pannel_anim);
    playInAll(menuAnims);
}

void ControlBackground::QuitGAme() {
    playOutAll(menuAnims);
    playIn(QuitDialog);
}

void ControlBackground::QuitNo() {
    playInAll(menuAnims);
    playOut(QuitDialog);
}

void ControlBackground::QuitYes() {
    engine().quit();
}

void ControlBackground::exit() {
    engine().quit();
}

void ControlBackground::StartGame() {
    playOutAll(menuAnims);
}

void ControlBackground::CloseScenePannel() {
    playInAll(menuAnims);
}

// The load runs as a routine, so this returns at once while the menu animates out. Callers set
// isDryScene first.
void ControlBackground::loadCampaignScene(const std::string& scene) {
    playOutAll(menuAnims);
    LoadStyle style;  // one frame's wait, no display, activation at 0.9
    startRoutine(asynchronousLoad(engine(), scene, style));
}

// The argument is a flag in spite of its name: true opens the first selector, false asks for the
// second, which is gated.
void ControlBackground::weaponSceneLoadDry(bool sceneName) {
    if (sceneName) {
        isDryScene = true;
        loadCampaignScene(scenes::LevelSelector1);
        return;
    }
    // With the counter at 9 this returns before anything changes: the menu stays in and isDryScene
    // keeps its value.
    if (engine().store().getInt(keys::currlevel1) != kCampaign2Gate) return;
    isDryScene = false;
    loadCampaignScene(scenes::LevelSelector2);
}

void ControlBackground::weaponSceneLoadSnowGreen(const std::string& sceneName) {
    isDryScene = false;
    loadCampaignScene(sceneName);
}

void ControlBackground::ShareGame() {
    const eng::Settings& s = engine().settings();
    engine().share(s.get("links.store_page"), "Tarnvale", s.get("share.tagline"));
}

// Takes the new state from the switch itself instead of flipping a remembered one, so the stored
// value, the icons and the music all follow what the player sees.
void ControlBackground::MusicOn_toggle() {
    if (!musicOnTogglebtn) return;
    eng::PreferenceStore& store = engine().store();
    const bool on = musicOnTogglebtn->isOn();
    store.setInt(keys::Music, on ? 1 : 0);
    store.save();
    showMusic(on);
    runMusic(on);
    engine().logLine("Music status: " + std::to_string(store.getInt(keys::Music)));
}

void ControlBackground::SoundOn_toggle() {
    if (!SoundOnTogglebtn) return;
    eng::PreferenceStore& store = engine().store();
    const bool on = SoundOnTogglebtn->isOn();
    // Stored before Play_clip runs, because playClick is handed this same store and has to find
    // the new setting there.
    store.setInt(keys::Sound, on ? 1 : 0);
    store.save();
    showSound(on);
    // Turning sound on clicks, now that clicks sound; turning it off leaves a click that is
    // already playing to finish.
    if (on) Play_clip();
    engine().logLine("Sound status: " + std::to_string(store.getInt(keys::Sound)));
}

void ControlBackground::Play_clip() {
    playClick(engine().store(), audio_source, audioclip, ClickRule::StopWhenOff);
}

}  // namespace game
