/*
 * Reveals a loading panel on a button press and leaves the progress display to the shared loading
 * routine.
 */
#include "foundation/ProgressSceneLoader.h"

#include "eng/Engine.h"
#include "eng/Widgets.h"
#include "foundation/AsynchronousLoad.h"

namespace game {

void ProgressSceneLoader::onCreated() {
    if (laodingBK) laodingBK->setActive(false);
}

void ProgressSceneLoader::LoadScene(const std::string& sceneName) {
    if (laodingBK) laodingBK->setActive(true);
    // Clears what an earlier load left behind; if the scene is unknown the routine never writes,
    // and these values stay.
    if (slider) slider->setValue(0);
    if (progressText) progressText->text = "0%";
    LoadStyle style;
    style.firstFrameWait = false;
    style.slider = slider;
    style.label = LoadStyle::Label::TruncatedRaw;
    style.text = progressText;
    style.activation = LoadStyle::Activation::NeverHeld;
    startRoutine(asynchronousLoad(engine(), sceneName, style));
}

}  // namespace game
