/*
 * Tells the engine which menu components there are and what can be reached on them by name.
 * registerMenusComponents adds the classes to the registry it is given, with fields as pointers to
 * members and handlers as pointers to methods; registerMenusStatics adds the addresses of the
 * shared variables to the engine's statics. The names are plain strings that the compiler does not
 * compare with the members, so renaming a member leaves its string as it was, and a new member
 * stays unknown to the registry until it gets an entry.
 */
#include "menus/MenusComponents.h"

#include "eng/AudioSource.h"
#include "eng/ClipAnimation.h"
#include "eng/Registry.h"
#include "eng/Statics.h"
#include "eng/UiAnimation.h"
#include "eng/Widgets.h"
#include "menus/ControlBackground.h"
#include "menus/DestroyConvas.h"
#include "menus/GameMenu.h"
#include "menus/GameSettings.h"
#include "menus/HelpTutorial.h"
#include "menus/HideMouse.h"
#include "menus/LevelSelection1.h"
#include "menus/MAINSelection.h"
#include "menus/MissionSelect.h"
#include "menus/menuButton.h"

namespace game {

namespace {

// audio_source has no entry because the component finds it on the camera at start, and isDryScene,
// being static, is added in registerMenusStatics. levl1 and levl2 do have entries, but the start
// code fills them from the stored progress, so a value set earlier does not last.
// weaponSceneLoadDry takes a bool and weaponSceneLoadSnowGreen a string, so a caller by name has
// to supply an argument of that type.
void registerMainMenu(eng::Registry& r) {
    r.add<ControlBackground>("ControlBackground")
        .field("levl1", &ControlBackground::levl1)
        .field("levl2", &ControlBackground::levl2)
        .field("QuitDialog", &ControlBackground::QuitDialog)
        .field("menuAnims", &ControlBackground::menuAnims)
        .field("setting_pannel_anim", &ControlBackground::setting_pannel_anim)
        .field("audioclip", &ControlBackground::audioclip)
        .field("musicBk", &ControlBackground::musicBk)
        .field("musicOnTogglebtn", &ControlBackground::musicOnTogglebtn)
        .field("MusicOn", &ControlBackground::MusicOn)
        .field("MusicOff", &ControlBackground::MusicOff)
        .field("SoundOnTogglebtn", &ControlBackground::SoundOnTogglebtn)
        .field("SoundOn", &ControlBackground::SoundOn)
        .field("SoundOff", &ControlBackground::SoundOff)
        .field("music", &ControlBackground::music)
        .handler("OpenSettings", &ControlBackground::OpenSettings)
        .handler("closeSettings", &ControlBackground::closeSettings)
        .handler("QuitGAme", &ControlBackground::QuitGAme)
        .handler("QuitNo", &ControlBackground::QuitNo)
        .handler("QuitYes", &ControlBackground::QuitYes)
        .handler("exit", &ControlBackground::exit)
        .handler("StartGame", &ControlBackground::StartGame)
        .handler("CloseScenePannel", &ControlBackground::CloseScenePannel)
        .handler("weaponSceneLoadDry", &ControlBackground::weaponSceneLoadDry)
        .handler("weaponSceneLoadSnowGreen", &ControlBackground::weaponSceneLoadSnowGreen)
        .handler("ShareGame", &ControlBackground::ShareGame)
        .handler("MusicOn_toggle", &ControlBackground::MusicOn_toggle)
        .handler("SoundOn_toggle", &ControlBackground::SoundOn_toggle)
        .handler("Play_clip", &ControlBackground::Play_clip);
}

// The four choice flags have entries, but onStarted clears them, so a choice cannot be preset
// through them. gotomain and Goto_menu are empty methods; their entries let a button wired to
// either name find a handler.
void registerSelections(eng::Registry& r) {
    r.add<MAINSelection>("MAINSelection")
        .field("mainSelectionAnim", &MAINSelection::mainSelectionAnim)
        .field("mainPaneel", &MAINSelection::mainPaneel)
        .field("GreenPaneel", &MAINSelection::GreenPaneel)
        .field("BuildingPaneel", &MAINSelection::BuildingPaneel)
        .field("DustPaneelAnim", &MAINSelection::DustPaneelAnim)
        .field("ArmyPaneel", &MAINSelection::ArmyPaneel)
        .field("Army_Sub_levels_Paneel", &MAINSelection::Army_Sub_levels_Paneel)
        .field("building_Sub_levels_Paneel", &MAINSelection::building_Sub_levels_Paneel)
        .field("Dsut_Sub_levels_Paneel", &MAINSelection::Dsut_Sub_levels_Paneel)
        .field("jungle_Sub_levels_Paneel", &MAINSelection::jungle_Sub_levels_Paneel)
        .field("dustb", &MAINSelection::dustb)
        .field("buildingb", &MAINSelection::buildingb)
        .field("assultb", &MAINSelection::assultb)
        .field("junglegb", &MAINSelection::junglegb)
        .field("isdust", &MAINSelection::isdust)
        .field("isbuilding", &MAINSelection::isbuilding)
        .field("isassult", &MAINSelection::isassult)
        .field("isjungle", &MAINSelection::isjungle)
        .field("audio_source", &MAINSelection::audio_source)
        .field("audioclip", &MAINSelection::audioclip)
        .handler("Dust", &MAINSelection::Dust)
        .handler("building", &MAINSelection::building)
        .handler("jungle", &MAINSelection::jungle)
        .handler("city", &MAINSelection::city)
        .handler("gotomain", &MAINSelection::gotomain)
        .handler("Goto_menu", &MAINSelection::Goto_menu)
        .handler("Play_clip", &MAINSelection::Play_clip);
    // The statics of this class have no field entry; registerMenusStatics adds them.
    r.add<MissionSelect>("MissionSelect")
        .field("Dust_hostage", &MissionSelect::Dust_hostage)
        .field("Dust_bombgs", &MissionSelect::Dust_bombgs)
        .field("Dust_levelg", &MissionSelect::Dust_levelg)
        .field("Dust_Zombiesgg", &MissionSelect::Dust_Zombiesgg)
        .field("audio_source", &MissionSelect::audio_source)
        .field("audioclip", &MissionSelect::audioclip)
        .handler("hostage", &MissionSelect::hostage)
        .handler("bomb", &MissionSelect::bomb)
        .handler("level_mode", &MissionSelect::level_mode)
        .handler("Zombies_level", &MissionSelect::Zombies_level)
        .handler("Back_menu", &MissionSelect::Back_menu)
        .handler("Play_clip", &MissionSelect::Play_clip);
    // islevelClicked has no entry, as onStarted resets it. The three colours have defaults in the
    // class, which hold unless a field sets others. The four lists are read with the same index,
    // so they must be in the same order: entry 2 of each belongs to level 3. LevelNo expects the
    // level number counted from 1, and BACKMENUINVEN the name of the scene to load.
    r.add<LevelSelection1>("LevelSelection1")
        .field("loadingImage", &LevelSelection1::loadingImage)
        .field("ProgressBar", &LevelSelection1::ProgressBar)
        .field("levelLocked", &LevelSelection1::levelLocked)
        .field("charcterName", &LevelSelection1::charcterName)
        .field("lockedsp", &LevelSelection1::lockedsp)
        .field("PreUnlockedsp", &LevelSelection1::PreUnlockedsp)
        .field("CurUnlockedsp", &LevelSelection1::CurUnlockedsp)
        .field("startBtn", &LevelSelection1::startBtn)
        .field("levelsbtns", &LevelSelection1::levelsbtns)
        .field("lockedsbtns", &LevelSelection1::lockedsbtns)
        .field("CurrbtnsEffect", &LevelSelection1::CurrbtnsEffect)
        .field("charcterList", &LevelSelection1::charcterList)
        .handler("LevelNo", &LevelSelection1::LevelNo)
        .handler("PlayStart", &LevelSelection1::PlayStart)
        .handler("BACKMENUINVEN", &LevelSelection1::BACKMENUINVEN);
}

void registerGameMenu(eng::Registry& r) {
    // rewared_video is an empty method, registered so that its name has something to call. The
    // three tab dialogs also have entries under GameSettings; when both components refer to the
    // same objects, Close_Settings_btn here resets the tab that was chosen there.
    r.add<GameMenu>("GameMenu")
        .field("togglebtn", &GameMenu::togglebtn)
        .field("joystick_check_label", &GameMenu::joystick_check_label)
        .field("General_dialog", &GameMenu::General_dialog)
        .field("Control_dialog", &GameMenu::Control_dialog)
        .field("Graphics_dialog", &GameMenu::Graphics_dialog)
        .field("Game_Settings_Dialog", &GameMenu::Game_Settings_Dialog)
        .field("Game_Menu", &GameMenu::Game_Menu)
        .field("audio_source", &GameMenu::audio_source)
        .field("audioclip", &GameMenu::audioclip)
        .handler("Play", &GameMenu::Play)
        .handler("Settings_btn", &GameMenu::Settings_btn)
        .handler("Close_Settings_btn", &GameMenu::Close_Settings_btn)
        .handler("Joy_Settings", &GameMenu::Joy_Settings)
        .handler("BACKMENu", &GameMenu::BACKMENu)
        .handler("More", &GameMenu::More)
        .handler("Ploicy", &GameMenu::Ploicy)
        .handler("PLUMQUEST", &GameMenu::PLUMQUEST)
        .handler("Exit", &GameMenu::Exit)
        .handler("rewared_video", &GameMenu::rewared_video)
        .handler("Play_clip", &GameMenu::Play_clip);
    // onFrame stores and labels the slider values but does not pass them to CameraLook.
    // Mouse_senetivity and SmoothSpeed_Settings do that, so their entries are what a slider's
    // change event needs to reach the look.
    r.add<GameSettings>("GameSettings")
        .field("General_dialog", &GameSettings::General_dialog)
        .field("Control_dialog", &GameSettings::Control_dialog)
        .field("Graphics_dialog", &GameSettings::Graphics_dialog)
        .field("smooth_text", &GameSettings::smooth_text)
        .field("Smooth_speed", &GameSettings::Smooth_speed)
        .field("sen_valuse", &GameSettings::sen_valuse)
        .field("Senstivity", &GameSettings::Senstivity)
        .handler("Genral_btn", &GameSettings::Genral_btn)
        .handler("Control_btn", &GameSettings::Control_btn)
        .handler("Graphics_btn", &GameSettings::Graphics_btn)
        .handler("Mouse_senetivity", &GameSettings::Mouse_senetivity)
        .handler("SmoothSpeed_Settings", &GameSettings::SmoothSpeed_Settings)
        .handler("Reset_Settings", &GameSettings::Reset_Settings);
    // With `i` left at 0 the first press of A goes to waypoint 1; waypoint 0 is where onStarted
    // puts the component's own object.
    r.add<HelpTutorial>("HelpTutorial")
        .field("waypoints", &HelpTutorial::waypoints)
        .field("m_speed", &HelpTutorial::m_speed)
        .field("player1", &HelpTutorial::player1)
        .field("i", &HelpTutorial::i)
        .field("moving", &HelpTutorial::moving)
        .field("Help_dialog", &HelpTutorial::Help_dialog)
        .handler("Exit_btn", &HelpTutorial::Exit_btn)
        .handler("NverShow", &HelpTutorial::NverShow)
        .handler("next_btn", &HelpTutorial::next_btn);
}

}  // namespace

void registerMenusComponents(eng::Registry& r) {
    registerMainMenu(r);
    registerSelections(r);
    registerGameMenu(r);
    // onStarted sets MouseToggle to true, so the cursor starts hidden whatever value this field
    // was given.
    r.add<HideMouse>("HideMouse").field("MouseToggle", &HideMouse::MouseToggle);
    // Without `anim` the component does nothing, as onFrame returns before it hides or destroys.
    r.add<DestroyConvas>("DestroyConvas")
        .field("convas", &DestroyConvas::convas)
        .field("anim", &DestroyConvas::anim);
    // Registered by name alone, with no fields or handlers.
    r.add<menuButton>("menuButton");
}

// The registry is an argument, but the statics are one shared list, so a second call must add
// nothing; `done` sees to that.
void registerMenusStatics() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Statics& s = eng::statics();
    // The list gets the address of each variable, not a copy of its value at this moment. The
    // class name in front keeps entries of different classes apart.
    s.add("ControlBackground.isDryScene", &ControlBackground::isDryScene);
    s.add("MissionSelect.isHosatge", &MissionSelect::isHosatge);
    s.add("MissionSelect.isLevelMode", &MissionSelect::isLevelMode);
    s.add("MissionSelect.isbombsDisposal", &MissionSelect::isbombsDisposal);
    s.add("MissionSelect.iszombies", &MissionSelect::iszombies);
    s.add("GameMenu.isSettingClicked", &GameMenu::isSettingClicked);
    s.add("LevelSelection1.totalEnemies", &LevelSelection1::totalEnemies);
}

}  // namespace game
