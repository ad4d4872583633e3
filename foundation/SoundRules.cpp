/*
 * Decides from the stored settings whether a click or a piece of music is heard. Both functions
 * return at once without a source, then read the setting afresh on each call, so a changed setting
 * takes effect at the next call and not on a sound already playing.
 */
#include "foundation/SoundRules.h"

#include "eng/AudioSource.h"
#include "eng/PreferenceStore.h"
#include "foundation/PrefKeys.h"

namespace game {

namespace {
void playOn(eng::AudioSource& source, const eng::AudioClip* clip) {
    source.clip = clip;
    source.play();
}
}  // namespace

void playClick(eng::PreferenceStore& store, eng::AudioSource* source, const eng::AudioClip* clip,
               ClickRule rule) {
    if (!source) return;
    switch (rule) {
        case ClickRule::StopWhenOff:
            // Just 1 counts as on; another value, such as 2, stops the source.
            if (store.getInt(keys::Sound) == 1)
                playOn(*source, clip);
            else
                source->stop();
            break;
        case ClickRule::NothingWhenOff:
            if (store.getInt(keys::Sound) == 1) playOn(*source, clip);
            break;
        case ClickRule::Always:
            playOn(*source, clip);
            break;
        case ClickRule::AudioToggle:
            if (store.getInt(keys::AudioToggle) == 1) playOn(*source, clip);
            break;
    }
}

void playMusic(eng::PreferenceStore& store, eng::AudioSource* source, const eng::AudioClip* clip,
               MusicRule rule) {
    if (!source) return;
    int music = store.getInt(keys::Music);
    // The rules differ for values other than 0 and 1: a stored 2 plays under WhenNotZero and stops
    // the source under WhenOne.
    bool on = rule == MusicRule::WhenOne ? music == 1 : music != 0;
    if (on)
        playOn(*source, clip);
    else
        source->stop();
}

}  // namespace game
