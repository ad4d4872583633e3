#pragma once
// The 3D selection carousel: a row of objects along x, the focused one pulled towards the
// camera and spinning; a scroll request slides the whole row one place in `m_MovementSpeed`
// seconds of game time. It reports the focused index and remembers it under "SelectedIndex".
#include <string>
#include <vector>

#include "eng/Component.h"
#include "eng/Math.h"

namespace eng {
struct AudioClip;
class SceneObject;
}  // namespace eng

namespace game {

class ExampleShopController;

class CharacterSelectionController : public eng::Component {
public:
    const eng::AudioClip* buttonAudio = nullptr;
    ExampleShopController* exampleshop_btnFunction = nullptr;
    eng::SceneObject* m_CharacterViewCamera = nullptr;
    float m_CameraDistance = 0;
    std::vector<eng::SceneObject*> m_Characters;
    float m_RotateSpeed = 50;   // degrees per second
    float m_MovementSpeed = 2;  // seconds per step
    float m_Spacing = 4;
    float m_ZoomZ = -4;
    bool scrollRight = true, scrollLeft = true;
    eng::Vec3 moveLeft, moveRight, moveForward;
    bool lockMovement = false;  // a step is running
    eng::SceneObject* selectedObject = nullptr;
    float maxLeft = 0, maxRight = 0;
    int savedIndex = 0;
    std::string savedIndexPreferenceStore = "SelectedIndex";
    int currentIndex = -1;  // -1: nothing of the row in focus (also before the start)
    bool useDirectionalKeys = true;

    void onStarted() override;
    void onFrame() override;

    void ScrollLeft();   // the left neighbour comes into focus: the row moves right
    void ScrollRight();  // the right neighbour comes into focus: the row moves left
    void PlaceCharacters();
    eng::SceneObject* GetObjectAtIndex(int index) const;  // nullptr outside the row
    eng::SceneObject* GetSelectedObject() const { return selectedObject; }
    int GetSelectedObjectIndex() const { return currentIndex; }
    void SaveSelection();

    void dumpState(nlohmann::json& entry) const override;

private:
    int indexOf(const eng::SceneObject* o) const;
    void click();
    void step(eng::Vec3 offset);
    eng::Routine moveObject(eng::SceneObject* o, eng::Vec3 offset);
};

}  // namespace game
