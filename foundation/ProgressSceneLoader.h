#pragma once
// A loading button that shows the raw progress on a slider and never holds the new scene
// back.
#include <memory>
#include <string>

#include "eng/Component.h"

namespace eng {
class LoadOperation;
class SceneObject;
class Slider;
class Text;
}  // namespace eng

namespace game {

class ProgressSceneLoader : public eng::Component {
public:
    eng::Text* progressText = nullptr;
    eng::Slider* slider = nullptr;
    eng::SceneObject* laodingBK = nullptr;
    eng::SceneObject* canvas = nullptr;  // no behaviour depends on it

    void onCreated() override;
    // Button handler; the argument is the scene name set on the button.
    void LoadScene(const std::string& sceneName);
};

}  // namespace game
