#pragma once
// The environment choice: Dust, building, jungle or city. Each choice brings that
// environment's panels into view and takes the other environments' panels out; the buttons in
// the panels open the scenes that follow.
#include <vector>

#include "eng/Component.h"

namespace eng {
class AudioSource;
struct AudioClip;
class Button;
class SceneObject;
class UiAnimation;
}  // namespace eng

namespace game {

class MAINSelection : public eng::Component {
public:
    using Anims = std::vector<eng::UiAnimation*>;
    Anims mainSelectionAnim;
    eng::SceneObject* mainPaneel = nullptr;  // no behaviour depends on it
    Anims GreenPaneel;                       // shown by the building choice
    Anims BuildingPaneel;                    // shown by the jungle choice
    Anims DustPaneelAnim;                    // shown by the Dust choice
    Anims ArmyPaneel;                        // shown by the city choice
    Anims Army_Sub_levels_Paneel;
    Anims building_Sub_levels_Paneel;
    Anims Dsut_Sub_levels_Paneel;
    Anims jungle_Sub_levels_Paneel;
    eng::Button* dustb = nullptr;  // the four buttons: no behaviour depends on them
    eng::Button* buildingb = nullptr;
    eng::Button* assultb = nullptr;
    eng::Button* junglegb = nullptr;
    bool isdust = false, isbuilding = false, isassult = false, isjungle = false;
    eng::AudioSource* audio_source = nullptr;
    const eng::AudioClip* audioclip = nullptr;

    void onStarted() override;

    void Dust();
    void building();
    void jungle();
    void city();
    void gotomain() {}
    void Goto_menu() {}
    void Play_clip();

private:
    // In of each element of `chosen`, each followed by the out of the sub-level panels at its
    // index (army, building, Dust, jungle); then the outs of the other environments.
    void bringIn(const Anims& chosen, const std::vector<const Anims*>& others);
    void setChoice(bool dust, bool buildingChosen, bool assult, bool jungleChosen);
};

}  // namespace game
