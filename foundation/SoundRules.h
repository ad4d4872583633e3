#pragma once
// How the screens play button clicks and music against the "Sound" and "Music" settings.
// The screens differ in small ways, so each names its rule.
namespace eng {
class AudioSource;
struct AudioClip;
class PreferenceStore;
}  // namespace eng

namespace game {

enum class ClickRule {
    StopWhenOff,     // plays when "Sound" is 1, otherwise stops the source
    NothingWhenOff,  // plays when "Sound" is 1, otherwise leaves the source alone
    Always,          // never looks at the setting
    AudioToggle      // plays when "AudioToggle" is 1, otherwise leaves the source alone
};

enum class MusicRule {
    WhenOne,     // plays when "Music" is 1, otherwise stops the source
    WhenNotZero  // plays when "Music" is not 0, otherwise stops the source
};

// The clip is set on the source and played, as the screens do it: a missing source skips the
// sound, a missing clip leaves the source silent. A screen that plays a source's own clip
// passes source->clip.
void playClick(eng::PreferenceStore& store, eng::AudioSource* source, const eng::AudioClip* clip,
               ClickRule rule);
void playMusic(eng::PreferenceStore& store, eng::AudioSource* source, const eng::AudioClip* clip,
               MusicRule rule);

}  // namespace game
