#pragma once
// An optional companion of the carousel: a button opens and closes it, and a preview object
// takes the look (mesh, colour, size) of the chosen carousel object and spins while closed.
#include <string>

#include "eng/Component.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace game {

class CharacterSelectionController;

class ExampleOpenSelector : public eng::Component {
public:
    eng::SceneObject* m_CharacterSelector = nullptr;
    eng::SceneObject* m_SelectedCharacter = nullptr;
    CharacterSelectionController* m_SelectionController = nullptr;
    eng::Text* m_ToggleText = nullptr;
    eng::SceneObject* m_SelectButton = nullptr;
    bool showSelector = true;
    int savedIndex = 0;
    std::string savedIndexPreferenceStore = "SelectedIndex";

    void onStarted() override;
    void onFrame() override;

    void ToggleView();
    void GetSelectedCharacter();

private:
    void copyLook(const eng::SceneObject* from);
};

}  // namespace game
