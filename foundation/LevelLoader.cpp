/*
 * Shows a loading screen over an asynchronous load and plays sound by the stored settings. The
 * start hides the screen and begins the music; the button handler shows the screen again, hands a
 * LoadStyle to the shared loading routine and then plays the click.
 */
#include "foundation/LevelLoader.h"

#include "eng/Engine.h"
#include "eng/Widgets.h"
#include "foundation/AsynchronousLoad.h"
#include "foundation/SoundRules.h"

namespace game {

void LevelLoader::onStarted() {
    if (Loading_Sceneobject) Loading_Sceneobject->setActive(false);
    // A loader without a music source skips the music.
    if (musicAudio || musicAudiosourse) MusicClip(musicAudio);
}

void LevelLoader::laod_scen(int levelName) {
    if (sliderBar) sliderBar->object().setActive(true);
    if (Loading_Sceneobject) Loading_Sceneobject->setActive(true);
    LoadStyle style;
    style.firstFrameWait = false;
    style.fill = LoadStyle::Fill::RawProgress;
    style.fillImage = sliderBar;
    // Bar and label use different scales: at progress 0.45 the bar is filled to 0.45 while the
    // label reads "50%".
    style.label = LoadStyle::Label::RoundedUnclamped;
    style.text = loadingText;
    style.activation = LoadStyle::Activation::AtLeastNinety;
    startRoutine(asynchronousLoad(engine(), levelName, style));
    Play_clip(buttonAudio);
}

void LevelLoader::Play_clip(const eng::AudioClip* mainAudios) {
    playClick(engine().store(), buttonAudiosource, mainAudios, ClickRule::StopWhenOff);
}

void LevelLoader::MusicClip(const eng::AudioClip* mainAudios) {
    playMusic(engine().store(), musicAudiosourse, mainAudios, MusicRule::WhenOne);
}

}  // namespace game
