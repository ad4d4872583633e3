/*
 * Opens and closes the carousel and keeps a preview object looking like one of its entries. On
 * start the saved index picks the first look; later looks come from the carousel's selected object
 * on request. While the carousel is closed, each frame turns the preview a little.
 */
#include "shop/ExampleOpenSelector.h"

#include "eng/Engine.h"
#include "eng/Renderable.h"
#include "shop/CharacterSelectionController.h"
#include "shop/ShopUi.h"

namespace game {

void ExampleOpenSelector::onStarted() {
    // showSelector starts true, so this first toggle closes the view and labels the button "Open".
    ToggleView();
    savedIndex = engine().store().getInt(savedIndexPreferenceStore, savedIndex);
    // A saved index outside the row has nothing to copy.
    if (m_SelectionController) copyLook(m_SelectionController->GetObjectAtIndex(savedIndex));
}

void ExampleOpenSelector::ToggleView() {
    if (showSelector) {
        showSelector = false;
        setActiveIfSet(m_CharacterSelector, false);
        setText(m_ToggleText, "Open");
        setActiveIfSet(m_SelectButton, false);
    } else {
        showSelector = true;
        setActiveIfSet(m_CharacterSelector, true);
        setText(m_ToggleText, "Close");
        setActiveIfSet(m_SelectButton, true);
        if (m_SelectionController) m_SelectionController->PlaceCharacters();
    }
}

void ExampleOpenSelector::onFrame() {
    if (showSelector || !m_SelectedCharacter) return;
    // 50 degrees per second whatever the frame rate: a frame of 0.02 s turns it 1 degree.
    const float degrees = 50 * engine().time().frameTime();
    m_SelectedCharacter->setRotation(eng::Quat::fromYawPitchRoll(degrees, 0) *
                                     m_SelectedCharacter->rotation());
}

void ExampleOpenSelector::GetSelectedCharacter() {
    if (m_SelectedCharacter && m_SelectionController)
        copyLook(m_SelectionController->GetSelectedObject());
}

void ExampleOpenSelector::copyLook(const eng::SceneObject* from) {
    if (!from || !m_SelectedCharacter) return;
    const eng::Renderable* look = from->get<eng::Renderable>();
    eng::Renderable* preview = m_SelectedCharacter->get<eng::Renderable>();
    // Without a Renderable on both objects the preview keeps its former look.
    if (!look || !preview) return;
    preview->mesh = look->mesh;
    preview->color = look->color;
    preview->size = look->size;
}

}  // namespace game
