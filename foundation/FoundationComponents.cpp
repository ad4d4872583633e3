/*
 * Ties component classes, their fields and their button handlers to the strings the registry knows
 * them by. Each entry pairs a string with a member pointer, so the compiler checks the member but
 * not the spelling of the string. Renaming a member therefore means changing the pointer here,
 * while the string has to stay as the data spells it.
 */
#include "foundation/FoundationComponents.h"

#include "eng/AudioSource.h"
#include "eng/Registry.h"
#include "eng/Widgets.h"
#include "foundation/LevelLoader.h"
#include "foundation/ProgressSceneLoader.h"
#include "foundation/loadlevel.h"

namespace game {

void registerFoundationComponents(eng::Registry& r) {
    // The handler takes an int, the build index, where ProgressSceneLoader's takes a scene name.
    r.add<LevelLoader>("LevelLoader")
        .field("buttonAudio", &LevelLoader::buttonAudio)
        .field("buttonAudiosource", &LevelLoader::buttonAudiosource)
        .field("musicAudio", &LevelLoader::musicAudio)
        .field("musicAudiosourse", &LevelLoader::musicAudiosourse)
        .field("loadScene", &LevelLoader::loadScene)
        .field("Loading_Sceneobject", &LevelLoader::Loading_Sceneobject)
        .field("loadingText", &LevelLoader::loadingText)
        .field("sliderBar", &LevelLoader::sliderBar)
        .handler("laod_scen", &LevelLoader::laod_scen);
    // Nothing to bind: it acts from onStarted alone and has no fields.
    r.add<loadlevel>("loadlevel");
    r.add<ProgressSceneLoader>("ProgressSceneLoader")
        .field("progressText", &ProgressSceneLoader::progressText)
        .field("slider", &ProgressSceneLoader::slider)
        .field("laodingBK", &ProgressSceneLoader::laodingBK)
        .field("canvas", &ProgressSceneLoader::canvas)
        .handler("LoadScene", &ProgressSceneLoader::LoadScene);
}

// The foundation owns no shared statics; the level, kit and shop owners register theirs.
void registerFoundationStatics() {}

}  // namespace game
