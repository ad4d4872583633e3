#pragma once
// The level selector of both campaigns ("LevelSelector 1" and "LevelSelector 2"): one button
// per level with its lock, a preview per level named after the level, and a play button that
// hands the chosen level to the level director and loads the campaign's level scene.
#include <string>
#include <vector>

#include "eng/Color.h"
#include "eng/Component.h"

namespace eng {
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace game {

class LevelSelection1 : public eng::Component {
public:
    using Objects = std::vector<eng::SceneObject*>;
    eng::SceneObject* loadingImage = nullptr;
    eng::Image* ProgressBar = nullptr;
    eng::Text* levelLocked = nullptr;
    eng::Text* charcterName = nullptr;
    eng::Color lockedsp{0.35f, 0.35f, 0.38f, 1};
    eng::Color PreUnlockedsp{0.2f, 0.55f, 0.3f, 1};
    eng::Color CurUnlockedsp{0.95f, 0.7f, 0.15f, 1};
    eng::SceneObject* startBtn = nullptr;
    Objects levelsbtns;      // one per level, index = level number - 1
    Objects lockedsbtns;     // lock icon per level
    Objects CurrbtnsEffect;  // highlight per level
    Objects charcterList;    // preview per level, named after the level
    bool islevelClicked = false;

    static int totalEnemies;  // no behaviour depends on it

    void onCreated() override;
    void onStarted() override;

    void LevelNo(int lno);
    void PlayStart();
    void BACKMENUINVEN(const std::string& sceneName);

private:
    // "level1" or "level2": the 0-based index of the highest level that can be chosen.
    int unlockIndex() const;
    void colour(long index, const eng::Color& c) const;
    void load(const std::string& scene);
};

}  // namespace game
