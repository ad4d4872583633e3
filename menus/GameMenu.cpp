/*
 * Runs the second menu from its button handlers, which switch dialogs on and off, store the
 * joystick type and play the click sound. The joystick type is kept in the preference store as
 * "YES" for static and "NO" for dynamic: Joy_Settings writes it, and onStarted reads it back for
 * the label. The link handlers all go through openLink.
 */
#include "menus/GameMenu.h"

#include "eng/Engine.h"
#include "eng/Widgets.h"
#include "foundation/PrefKeys.h"
#include "foundation/Scenes.h"
#include "foundation/SoundRules.h"
#include "menus/MenuParts.h"

namespace game {

bool GameMenu::isSettingClicked = false;

namespace {
constexpr const char* kStaticStick = "Static Joy_Stick";
constexpr const char* kDynamicStick = "Dynamic Joy_Stick";
}  // namespace

// The switch keeps the state the scene gave it; only the label follows the stored type.
void GameMenu::onStarted() {
    // Only an exact "YES" counts as static; any other value shows the dynamic label.
    if (joystick_check_label)
        joystick_check_label->text =
            engine().store().getString(keys::joyS) == "YES" ? kStaticStick : kDynamicStick;
    setActiveIfSet(Game_Settings_Dialog, false);
    engine().time().setTimeScale(1);
    setActiveIfSet(Game_Menu, true);
    isSettingClicked = false;
}

void GameMenu::Play() {
    engine().loadScene(scenes::WeaponPannel);
    Play_clip();
}

void GameMenu::Settings_btn() {
    setActiveIfSet(Game_Settings_Dialog, true);
    setActiveIfSet(Game_Menu, false);
}

void GameMenu::Close_Settings_btn() {
    // The General tab is put back while closing, so the next opening starts there whichever tab
    // was left showing.
    setActiveIfSet(General_dialog, true);
    setActiveIfSet(Control_dialog, false);
    setActiveIfSet(Graphics_dialog, false);
    setActiveIfSet(Game_Menu, true);
    setActiveIfSet(Game_Settings_Dialog, false);
}

void GameMenu::Joy_Settings() {
    if (!togglebtn) return;
    const bool on = togglebtn->isOn();
    if (joystick_check_label) joystick_check_label->text = on ? kStaticStick : kDynamicStick;
    eng::PreferenceStore& store = engine().store();
    store.setString(keys::joyS, on ? "YES" : "NO");
    store.save();
}

void GameMenu::BACKMENu() {
    setActiveIfSet(Game_Menu, true);
    Play_clip();
}

// `setting` is a key into the engine settings, not an address, so a page can change without
// touching the handlers.
void GameMenu::openLink(const char* setting) {
    Play_clip();
    engine().openUrl(engine().settings().get(setting));
}

void GameMenu::More() {
    openLink("links.developer");
}

void GameMenu::Ploicy() {
    openLink("links.privacy");
}

void GameMenu::PLUMQUEST() {
    openLink("links.other_game");
}

void GameMenu::Exit() {
    Play_clip();
    engine().quit();
}

void GameMenu::Play_clip() {
    playClick(engine().store(), audio_source, audioclip, ClickRule::Always);
}

}  // namespace game
