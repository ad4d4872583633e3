#pragma once
// A loading button: loads a scene by build index with a bar and a percentage, and plays the
// scene's music when it starts.
#include "eng/Component.h"

namespace eng {
class AudioSource;
struct AudioClip;
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace game {

class LevelLoader : public eng::Component {
public:
    const eng::AudioClip* buttonAudio = nullptr;
    eng::AudioSource* buttonAudiosource = nullptr;
    const eng::AudioClip* musicAudio = nullptr;
    eng::AudioSource* musicAudiosourse = nullptr;
    bool loadScene = false;  // no behaviour depends on it
    eng::SceneObject* Loading_Sceneobject = nullptr;
    eng::Text* loadingText = nullptr;
    eng::Image* sliderBar = nullptr;

    void onStarted() override;
    // Button handler; the argument is the build index set on the button.
    void laod_scen(int levelName);
    void Play_clip(const eng::AudioClip* mainAudios);
    void MusicClip(const eng::AudioClip* mainAudios);
};

}  // namespace game
