/*
 * Moves the panels of the environment screen by playing their animations in and out. onStarted
 * brings in the main selection and takes out all four environments; each choice handler then calls
 * bringIn with its own list and the other three, records the choice with setChoice and plays the
 * click.
 */
#include "menus/MAINSelection.h"

#include "eng/Engine.h"
#include "foundation/SoundRules.h"
#include "menus/MenuParts.h"

namespace game {

void MAINSelection::bringIn(const Anims& chosen, const std::vector<const Anims*>& others) {
    // The sub-level panels go out only at the indices `chosen` has: two chosen panels take out
    // entries 0 and 1 of each array, and an empty list takes out none.
    for (size_t i = 0; i < chosen.size(); ++i) {
        playIn(chosen[i]);
        // A sub-level array shorter than the chosen one has nothing at this index to take out.
        const long index = static_cast<long>(i);
        playOut(itemAt(Army_Sub_levels_Paneel, index));
        playOut(itemAt(building_Sub_levels_Paneel, index));
        playOut(itemAt(Dsut_Sub_levels_Paneel, index));
        playOut(itemAt(jungle_Sub_levels_Paneel, index));
    }
    for (const Anims* other : others)
        playOutAll(*other);
}

// The callers pass at most one true, so the four flags mark one environment or none.
void MAINSelection::setChoice(bool dust, bool buildingChosen, bool assult, bool jungleChosen) {
    isdust = dust;
    isbuilding = buildingChosen;
    isassult = assult;
    isjungle = jungleChosen;
}

void MAINSelection::onStarted() {
    bringIn(mainSelectionAnim, {&ArmyPaneel, &DustPaneelAnim, &BuildingPaneel, &GreenPaneel});
    setChoice(false, false, false, false);
    engine().time().setTimeScale(1);
}

void MAINSelection::Dust() {
    bringIn(DustPaneelAnim, {&ArmyPaneel, &BuildingPaneel, &GreenPaneel});
    setChoice(true, false, false, false);
    Play_clip();
}

void MAINSelection::building() {
    bringIn(GreenPaneel, {&DustPaneelAnim, &ArmyPaneel, &BuildingPaneel});
    setChoice(false, true, false, false);
    Play_clip();
}

void MAINSelection::jungle() {
    bringIn(BuildingPaneel, {&GreenPaneel, &DustPaneelAnim, &ArmyPaneel});
    setChoice(false, false, false, true);
    Play_clip();
}

void MAINSelection::city() {
    bringIn(ArmyPaneel, {&BuildingPaneel, &GreenPaneel, &DustPaneelAnim});
    setChoice(false, false, true, false);
    Play_clip();
}

void MAINSelection::Play_clip() {
    playClick(engine().store(), audio_source, audioclip, ClickRule::Always);
}

}  // namespace game
