// The main menu on the game's own "Main menu": the switches as the scene sets them, the
// campaign choice and its gate, the panels it moves in and out, quitting and sharing, and the
// intro card.
#include <nlohmann/json.hpp>

#include "MenuFixture.h"
#include "eng/AudioSource.h"
#include "menus/ControlBackground.h"

namespace {

using game::ControlBackground;

const char* kMenuParts[] = {"menuAnims 1", "menuAnims 2", "menuAnims 3"};

class MainMenu : public MenuFixture {
protected:
    bool menuIn() {
        return std::all_of(std::begin(kMenuParts), std::end(kMenuParts),
                           [&](const char* p) { return in(p); });
    }
    bool menuOut() {
        return std::none_of(std::begin(kMenuParts), std::end(kMenuParts),
                            [&](const char* p) { return in(p); });
    }
    eng::AudioSource& clicks() { return comp<eng::AudioSource>("Main Camera"); }
};

// A fresh install: the music plays and both switches show on as the scene has them, while the
// stored settings stay absent (logged as 0) until the player changes a switch.
TEST_F(MainMenu, StartFollowsTheSwitchesAsTheSceneSetsThemAndStoresNothing) {
    for (int storedMusic : {-1, 0}) {  // -1: absent
        open("Main menu", [&](eng::PreferenceStore& s) {
            if (storedMusic >= 0) s.setInt("Music", storedMusic);
        });
        frames(2);
        EXPECT_TRUE(comp<eng::AudioSource>("musicBk").isPlaying()) << "a stored 0 is not applied";
        EXPECT_TRUE(comp<eng::Toggle>("musicOnTogglebtn").isOn());
        EXPECT_TRUE(comp<eng::Toggle>("SoundOnTogglebtn").isOn());
        for (const char* icon : {"MusicOn", "SoundOn"})
            EXPECT_TRUE(shown(icon)) << icon;
        for (const char* icon : {"MusicOff", "SoundOff"})
            EXPECT_FALSE(shown(icon)) << icon;
        EXPECT_EQ(store().hasKey("Music"), storedMusic >= 0);
        EXPECT_FALSE(store().hasKey("Sound"));
        EXPECT_TRUE(logged("Music status: 0"));
        EXPECT_TRUE(logged("Sound status: 0"));
        EXPECT_TRUE(menuIn());
        EXPECT_FALSE(in("setting_pannel_anim"));
        EXPECT_FALSE(in("QuitDialog"));
        EXPECT_FALSE(in("ScenePannel"));
    }
}

TEST_F(MainMenu, SwitchesStoreAndSaveTheirState) {
    open("Main menu");
    frames(2);
    click("OpenSettings");
    EXPECT_TRUE(menuOut());
    EXPECT_TRUE(in("setting_pannel_anim"));

    // Sound off: stored, no click, and a click already playing is left to finish.
    clicks().play();
    click("SoundOnTogglebtn");
    EXPECT_EQ(store().getInt("Sound", -1), 0);
    EXPECT_FALSE(store().hasUnsavedChanges());
    EXPECT_TRUE(shown("SoundOff"));
    EXPECT_TRUE(clicks().isPlaying());
    frames(30);
    EXPECT_FALSE(clicks().isPlaying());
    // Back on: stored, and the first click that sounds.
    click("SoundOnTogglebtn");
    EXPECT_EQ(store().getInt("Sound"), 1);
    EXPECT_TRUE(clicks().isPlaying());
    EXPECT_TRUE(logged("Sound status: 1"));

    click("musicOnTogglebtn");
    EXPECT_EQ(store().getInt("Music", -1), 0);
    EXPECT_FALSE(comp<eng::AudioSource>("musicBk").isPlaying()) << "music stops at once";
    EXPECT_TRUE(shown("MusicOff"));
    EXPECT_FALSE(shown("MusicOn"));

    click("closeSettings");
    EXPECT_TRUE(menuIn());
    EXPECT_FALSE(in("setting_pannel_anim"));
}

// Campaign 2 opens only at "currlevel1" exactly 10; otherwise its button does nothing and the
// campaign panel stays. Campaign 1 opens whatever the progress.
TEST_F(MainMenu, CampaignButtonsAndTheGateAtTen) {
    struct Case {
        int currlevel1;
        const char* button;
        const char* scene;  // where the press leads
        bool dry;
    } cases[] = {
        {9, "weaponSceneLoadDry 2", "Main menu", false},
        {10, "weaponSceneLoadDry 2", "LevelSelector 2", false},
        {11, "weaponSceneLoadDry 2", "Main menu", false},
        {11, "weaponSceneLoadDry 1", "LevelSelector 1", true},
        {0, "weaponSceneLoadSnowGreen", "Missions", false},
    };
    for (const Case& c : cases) {
        ControlBackground::isDryScene = true;  // left over from an earlier visit
        open("Main menu", [&](eng::PreferenceStore& s) { s.setInt("currlevel1", c.currlevel1); });
        EXPECT_FALSE(ControlBackground::isDryScene) << "every visit starts without a campaign";
        frames(2);
        click("StartGame");
        EXPECT_TRUE(in("ScenePannel"));
        EXPECT_TRUE(menuOut());
        click(c.button);
        frames(60);
        EXPECT_EQ(engine_->sceneName(), c.scene) << c.button << " at " << c.currlevel1;
        EXPECT_EQ(ControlBackground::isDryScene, c.dry) << c.button << " at " << c.currlevel1;
        if (std::string(c.scene) == "Main menu") {
            EXPECT_TRUE(in("ScenePannel")) << "nothing moved";
            EXPECT_TRUE(menuOut());
            click("CloseScenePannel");
            EXPECT_TRUE(menuIn());
            EXPECT_FALSE(in("ScenePannel"));
        }
    }
}

TEST_F(MainMenu, QuitAsksFirstShareHandsTheStorePageOnAndTheBackKeyDoesNothing) {
    open("Main menu");
    frames(2);
    click("QuitGAme");
    EXPECT_TRUE(in("QuitDialog"));
    EXPECT_TRUE(menuOut());
    click("QuitNo");
    EXPECT_FALSE(in("QuitDialog"));
    EXPECT_TRUE(menuIn());
    EXPECT_FALSE(engine_->quitRequested());

    click("ShareGame");
    ASSERT_EQ(engine_->sharedTexts().size(), 1u);
    const eng::SharedText& shared = engine_->sharedTexts()[0];
    EXPECT_EQ(shared.text, engine_->settings().get("links.store_page"));
    EXPECT_EQ(shared.subject, "Tarnvale");
    EXPECT_EQ(shared.title, engine_->settings().get("share.tagline"));
    EXPECT_FALSE(shared.text.empty());
    EXPECT_FALSE(shared.title.empty());

    click("QuitGAme");
    click("QuitYes");
    EXPECT_TRUE(engine_->quitRequested());
}

// The intro card's clip ends after 2 s: the card goes at once, its watcher 7 s later, once.
TEST_F(MainMenu, TheIntroCardGoesWhenItsClipEnds) {
    open("Main menu");
    frames(100);  // 1.67 s
    EXPECT_TRUE(shown("convas"));
    frames(30);
    EXPECT_FALSE(shown("convas"));
    EXPECT_NE(engine_->scene().findAny("convas"), nullptr) << "the card itself stays";
    frames(534 - 130);  // 8.9 s: just under seven seconds after the clip ended
    EXPECT_NE(engine_->scene().findAny("convasWatcher"), nullptr);
    frames(12);
    EXPECT_EQ(engine_->scene().findAny("convasWatcher"), nullptr);
    EXPECT_NE(engine_->scene().findAny("convas"), nullptr);
}

// A menu whose scene lacks its camera, sources, switches and panels still starts and takes
// its buttons; what is missing is skipped.
TEST_F(MainMenu, MissingPartsAreSkipped) {
    openOwn(R"({"objects": [{"name": "Menu", "components": [{"type": "ControlBackground"}]}]})");
    frames(2);
    auto& menu = comp<ControlBackground>("Menu");
    EXPECT_TRUE(logged("Music status: 0"));
    for (auto handler :
         {&ControlBackground::OpenSettings, &ControlBackground::closeSettings,
          &ControlBackground::QuitGAme, &ControlBackground::QuitNo, &ControlBackground::StartGame,
          &ControlBackground::CloseScenePannel, &ControlBackground::MusicOn_toggle,
          &ControlBackground::SoundOn_toggle, &ControlBackground::Play_clip})
        (menu.*handler)();
    menu.weaponSceneLoadDry(true);
    EXPECT_TRUE(ControlBackground::isDryScene);
}

}  // namespace
