// The game menu on the game's own "Game menu": its buttons, the settings dialog with its
// sliders and labels, and the help that stands the game still.
#include "MenuFixture.h"
#include "eng/AudioSource.h"
#include "eng/kits/CameraLook.h"
#include "menus/GameSettings.h"
#include "menus/HelpTutorial.h"
#include "menus/HideMouse.h"

namespace {

using eng::kits::CameraLook;

class GameMenuScreen : public MenuFixture {
protected:
    void openMenu(const Seed& seed = {}) {
        open("Game menu", [&](eng::PreferenceStore& s) {
            s.setString("NeverShow", "HELP");  // the help has its own test
            if (seed) seed(s);
        });
        frames(2);
    }
    eng::AudioSource& clicks() { return comp<eng::AudioSource>("Main Camera"); }
    eng::Slider& slider(const std::string& name) { return comp<eng::Slider>(name); }
};

TEST_F(GameMenuScreen, TheJoystickLabelFollowsTheStoreAndTheSwitchKeepsItsSceneState) {
    for (const char* joyS : {"", "YES", "NO"}) {
        openMenu([&](eng::PreferenceStore& s) {
            if (*joyS) s.setString("joyS", joyS);
        });
        EXPECT_EQ(text("joystick_check_label"),
                  std::string(joyS) == "YES" ? "Static Joy_Stick" : "Dynamic Joy_Stick");
        EXPECT_FALSE(comp<eng::Toggle>("togglebtn").isOn()) << joyS;
    }
    click("Settings_btn");
    EXPECT_TRUE(shown("Game_Settings_Dialog"));
    EXPECT_FALSE(shown("Game_Menu"));
    EXPECT_FALSE(clicks().isPlaying()) << "the settings buttons play no click";
    click("togglebtn");
    EXPECT_EQ(store().getString("joyS"), "YES");
    EXPECT_FALSE(store().hasUnsavedChanges());
    EXPECT_EQ(text("joystick_check_label"), "Static Joy_Stick");
    click("togglebtn");
    EXPECT_EQ(store().getString("joyS"), "NO");
    EXPECT_FALSE(clicks().isPlaying());
    click("Close_Settings_btn");
    EXPECT_FALSE(shown("Game_Settings_Dialog"));
    EXPECT_TRUE(shown("Game_Menu"));
}

TEST_F(GameMenuScreen, LinksClickThenOpenTheirSettingsAndPlayLoadsTheWeaponPanelAtOnce) {
    openMenu();
    struct Case {
        const char* button;
        const char* setting;
    } cases[] = {{"More", "links.developer"},
                 {"Ploicy", "links.privacy"},
                 {"PLUMQUEST", "links.other_game"}};
    for (const Case& c : cases) {
        clicks().stop();
        click(c.button);
        EXPECT_TRUE(clicks().isPlaying()) << c.button << ": clicks with Sound absent";
        ASSERT_FALSE(engine_->openedUrls().empty());
        EXPECT_EQ(engine_->openedUrls().back(), engine_->settings().get(c.setting)) << c.button;
    }
    EXPECT_EQ(engine_->openedUrls().size(), 3u);
    click("Play");
    frames(1);
    EXPECT_EQ(engine_->sceneName(), "weaponPannel");
}

TEST_F(GameMenuScreen, ExitClicksAndQuitsAndTheMainMenuButtonLoadsIndexZero) {
    openMenu();
    click("Exit");
    EXPECT_TRUE(engine_->quitRequested());
    openMenu();
    click("laod_scen");
    EXPECT_TRUE(shown("Loading_Sceneobject"));
    EXPECT_TRUE(reach("Main menu"));
}

// The sensitivity slider starts from "sens" unless it reads 0, the smoothing slider from a
// stored "smooth" (else the scene's 0.35); a value reaches the mouse look only through the
// slider's change, so a start on the value the slider has changes nothing.
TEST_F(GameMenuScreen, SettingsStartFromTheStoredSensitivity) {
    struct Case {
        const char* what;
        Seed seed;
        float slider;
        float look;  // CameraLook.sensitivity afterwards; it was 9
        float smooth = 0.35f;
        float smoothLook = 0.9f;  // CameraLook.smoothSpeed afterwards; it was 0.9
    } cases[] = {
        {"absent", {}, 4, 9},
        {"stored 0", [](eng::PreferenceStore& s) { s.setFloat("sens", 0); }, 4, 9},
        {"another kind", [](eng::PreferenceStore& s) { s.setString("sens", "7"); }, 4, 9},
        {"stored 4", [](eng::PreferenceStore& s) { s.setFloat("sens", 4); }, 4, 9},
        {"stored 3.45", [](eng::PreferenceStore& s) { s.setFloat("sens", 3.45f); }, 3.45f, 3.45f},
        {"smoothing stored", [](eng::PreferenceStore& s) { s.setFloat("smooth", 0.8f); }, 4, 9,
         0.8f, 0.8f},
        {"smoothing of another kind", [](eng::PreferenceStore& s) { s.setInt("smooth", 1); }, 4, 9},
    };
    for (const Case& c : cases) {
        CameraLook::sensitivity = 9;
        CameraLook::smoothSpeed = 0.9f;
        openMenu(c.seed);
        click("Settings_btn");
        frames(1);
        EXPECT_FLOAT_EQ(slider("Senstivity").value(), c.slider) << c.what;
        EXPECT_FLOAT_EQ(store().getFloat("sens"), c.slider) << c.what;
        EXPECT_FLOAT_EQ(CameraLook::sensitivity, c.look) << c.what;
        EXPECT_FLOAT_EQ(slider("Smooth_speed").value(), c.smooth) << c.what;
        EXPECT_FLOAT_EQ(store().getFloat("smooth"), c.smooth) << c.what;
        EXPECT_FLOAT_EQ(CameraLook::smoothSpeed, c.smoothLook) << c.what;
        EXPECT_TRUE(shown("General_dialog"));
        EXPECT_FALSE(shown("Control_dialog"));
    }
    click("Control_btn");
    EXPECT_TRUE(shown("Control_dialog"));
    EXPECT_FALSE(shown("General_dialog"));
    slider("Smooth_speed").setValue(0.8f);
    click("Reset_Settings");
    frames(1);
    EXPECT_FLOAT_EQ(store().getFloat("sens"), 3);
    EXPECT_FLOAT_EQ(store().getFloat("smooth"), 0.35f);
    EXPECT_FLOAT_EQ(CameraLook::sensitivity, 3);
    EXPECT_FLOAT_EQ(CameraLook::smoothSpeed, 0.35f);
    EXPECT_EQ(text("sen_valuse"), "3");
    EXPECT_EQ(text("smooth_text"), "0.35");
    EXPECT_FALSE(store().hasUnsavedChanges()) << "saved every frame";
}

// Labels round the float as stored, widened exactly, half to even.
TEST_F(GameMenuScreen, LabelsRoundHalfToEvenInTheirShortestForm) {
    struct Case {
        const char* slider;
        const char* label;
        float value;
        const char* shown;
    } cases[] = {
        {"Senstivity", "sen_valuse", 4, "4"},
        {"Senstivity", "sen_valuse", 2.25f, "2.2"},
        {"Senstivity", "sen_valuse", 3.45f, "3.5"},
        {"Senstivity", "sen_valuse", 9.96f, "10"},
        {"Smooth_speed", "smooth_text", 0.125f, "0.12"},
        {"Smooth_speed", "smooth_text", 0.35f, "0.35"},
        {"Smooth_speed", "smooth_text", 0.5f, "0.5"},
    };
    openMenu();
    click("Settings_btn");
    for (const Case& c : cases) {
        slider(c.slider).setValue(c.value);
        frames(1);
        EXPECT_EQ(text(c.label), c.shown) << c.value;
    }
}

TEST_F(GameMenuScreen, TheHelpStandsTheGameStillUntilClosedUnlessNeverShown) {
    open("Game menu");
    frames(2);
    EXPECT_TRUE(shown("Help_dialog"));
    EXPECT_EQ(engine_->time().timeScale(), 0) << "the help starts after the menu's time scale";
    click("NverShow");
    EXPECT_EQ(store().getString("NeverShow"), "HELP");
    EXPECT_FALSE(store().hasUnsavedChanges());
    EXPECT_EQ(engine_->time().timeScale(), 1);
    EXPECT_TRUE(shown("Help_dialog")) << "never-show leaves the dialog up";
    engine_->time().setTimeScale(0);
    click("Exit_btn");
    EXPECT_FALSE(shown("Help_dialog"));
    EXPECT_EQ(engine_->time().timeScale(), 1);

    openMenu();
    EXPECT_FALSE(shown("Help_dialog"));
    EXPECT_EQ(engine_->time().timeScale(), 1);
}

// A walks the guide one waypoint on, in real time while the game stands still; until the help
// is closed nothing answers the tween's arrival, so a second A does nothing.
TEST_F(GameMenuScreen, TheAKeyWalksTheGuideOneWaypointPerCloseOfTheHelp) {
    open("Game menu");
    frames(2);
    auto& help = comp<game::HelpTutorial>("HelpTutorial");
    ASSERT_EQ(engine_->time().timeScale(), 0);
    hold(eng::Key::A, 3);  // held: one step
    EXPECT_TRUE(help.moving);
    EXPECT_EQ(help.i, 1);
    frames(30);
    EXPECT_NEAR(obj("player1").position().x, 0.55f, 0.05f) << "one unit a second at time scale 0";
    frames(40);
    EXPECT_FLOAT_EQ(obj("player1").position().x, 1);
    hold(eng::Key::A);
    EXPECT_EQ(help.i, 1) << "still moving: the arrival clears nothing";
    click("Exit_btn");
    EXPECT_FALSE(help.moving);
    hold(eng::Key::A);
    EXPECT_EQ(help.i, 2);
    help.Exit_btn();  // its button went with the dialog
    hold(eng::Key::A);
    EXPECT_EQ(help.i, 2) << "the last waypoint";
    EXPECT_FALSE(help.moving);
}

// The level scenes' cursor: captured and hidden from the start and in every frame; Escape as
// it goes down frees it, a second capture it again.
TEST_F(GameMenuScreen, EscapeFlipsTheCursorOncePerPress) {
    openOwn(R"({"objects": [{"name": "Mouse", "components": [{"type": "HideMouse"}]}]})");
    frames(1);
    eng::Input& in = engine_->input();
    auto state = [&] {
        return std::string(eng::cursorLockName(in.cursorLock())) +
               (in.cursorVisible() ? "+shown" : "+hidden");
    };
    EXPECT_EQ(state(), "confined+hidden");
    in.setCursorLock(eng::CursorLock::None);
    in.setCursorVisible(true);
    frames(1);
    EXPECT_EQ(state(), "confined+hidden") << "applied again every frame";
    hold(eng::Key::Escape, 20);
    EXPECT_EQ(state(), "none+shown") << "a held key is one press";
    EXPECT_FALSE(comp<game::HideMouse>("Mouse").MouseToggle);
    hold(eng::Key::Escape);
    EXPECT_EQ(state(), "confined+hidden");
}

// Without waypoints the help moves nothing and the A key does nothing.
TEST_F(GameMenuScreen, HelpWithoutWaypointsTakesNoStep) {
    openOwn(R"({"objects": [
      {"name": "guide", "position": [3, 0, 0]},
      {"name": "Help", "position": [5, 0, 0], "components": [{"type": "HelpTutorial", "player1": "guide"}]}]})");
    frames(1);
    auto& help = comp<game::HelpTutorial>("Help");
    EXPECT_FLOAT_EQ(obj("Help").position().x, 5);
    hold(eng::Key::A);
    EXPECT_FALSE(help.moving);
    EXPECT_EQ(help.i, 0);
    EXPECT_FLOAT_EQ(obj("guide").position().x, 3);
    help.waypoints.push_back(&obj("guide"));  // one waypoint: already at the last
    help.onStarted();
    EXPECT_FLOAT_EQ(obj("Help").position().x, 3);
    hold(eng::Key::A);
    EXPECT_FALSE(help.moving);
    EXPECT_EQ(help.i, 0);
}

}  // namespace
