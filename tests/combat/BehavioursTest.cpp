// The small scene behaviours: the fire-mode switch, turrets, the companion, enemy health
// bars, the keyboard character, and the weapon HUD.
#include "CombatFixture.h"
#include "combat/AmmoCount.h"
#include "combat/AutoShoot.h"
#include "combat/Player_Ctrl.h"
#include "combat/WeaponIconsManager.h"
#include "combat/activatorGunner.h"
#include "combat/followPlayer.h"
#include "eng/AnimationPlayer.h"
#include "eng/NavAgent.h"
#include "eng/Text.h"
#include "levels/KitAdditions.h"

namespace {

using eng::Key;
using eng::Vec3;

// Each test builds a small scene from JSON, steps it by whole frames and reads the components
// back. Tests that go through a table of cases call restart() for each row, so a row begins with a
// new engine and store.
class Behaviours : public testing_support::CombatFixture {
protected:
    // Reads the object's own flag and not its parents', so a child of a hidden panel still counts
    // as shown.
    bool shown(const std::string& name) { return obj(name)->activeSelf(); }
};

// --- fire mode -------------------------------------------------------------------------

const char* kModeScene = R"({"objects": [
  {"name": "manuaals"}, {"name": "AutoShot"}, {"name": "Shoot_btn"},
  {"name": "Switch", "components": [{"type": "AutoShoot", "manuaals": "manuaals", "AutoShot": "AutoShot", "Shoot_btn": "Shoot_btn"}]}
]})";

// An absent key and an empty text are different cases: the first is replaced by "Manual" and
// saved, while the second is kept and matches neither mode. The comparison is exact, so "auto"
// matches neither as well, and the three objects stay as the scene placed them.
TEST_F(Behaviours, TheFireModeShowsWhatIsStoredAndOnlyAnAbsentKeyBecomesManual) {
    struct Case {
        const char* stored;  // nullptr: no key
        const char* after;   // the stored text after the start
        bool manualShown, autoShown;
    };
    // Everything starts shown, so "shows nothing" leaves all three shown.
    const Case cases[] = {{nullptr, "Manual", true, false},
                          {"Auto", "Auto", false, true},
                          {"Manual", "Manual", true, false},
                          {"", "", true, true},
                          {"auto", "auto", true, true}};
    for (const Case& c : cases) {
        restart(kModeScene);
        // Written after the scene is loaded but before its first frame, which is when the
        // component reads the mode.
        if (c.stored) engine->store().setString("Mode", c.stored);
        frames(1);
        const std::string what = c.stored ? c.stored : "(none)";
        EXPECT_EQ(engine->store().getString("Mode"), c.after) << what;
        // Checked only without a stored text, because in the other rows the test's own setString()
        // may be what is left unsaved.
        if (!c.stored) {
            EXPECT_FALSE(engine->store().hasUnsavedChanges()) << "saved at once";
        }
        EXPECT_EQ(shown("manuaals"), c.manualShown) << what;
        EXPECT_EQ(shown("Shoot_btn"), c.manualShown) << what;
        EXPECT_EQ(shown("AutoShot"), c.autoShown) << what;
    }
}

// Each handler is named after the mode its button shows and stores the opposite one. Manual() is
// called twice to prove that it sets "Auto" rather than toggling: a toggle would be back at
// "Manual" after the second call.
TEST_F(Behaviours, TheModeButtonsStoreAndSaveTheOtherMode) {
    start(kModeScene, testing_support::kCombatTemplates);
    frames(1);
    auto* s = comp<game::AutoShoot>("Switch");
    s->Manual();
    s->Manual();
    EXPECT_EQ(engine->store().getString("Mode"), "Auto");
    EXPECT_FALSE(engine->store().hasUnsavedChanges()) << "saved at once";
    EXPECT_FALSE(shown("Shoot_btn"));
    EXPECT_TRUE(shown("AutoShot"));
    s->AutoMaticShot();
    EXPECT_EQ(engine->store().getString("Mode"), "Manual");
    EXPECT_TRUE(shown("Shoot_btn"));
    EXPECT_FALSE(shown("AutoShot"));
}

// --- turrets ---------------------------------------------------------------------------

TEST_F(Behaviours, TurretsTurnAboutTheWorldsVerticalWeaponsOnShowAboutTheirOwn) {
    // Both lean 90 degrees to the side, so the two axes differ.
    start(R"({"objects": [
      {"name": "Turret", "rotation": [0, 0, 90], "components": [{"type": "RotationGun", "rotation_speed": 90}]},
      {"name": "Shown", "rotation": [0, 0, 90], "components": [{"type": "rotatorGuns", "rotation_speed": 90}]}
    ]})",
          testing_support::kCombatTemplates);
    // Time is stopped before the first frame so that the next check can tell that the weapon on
    // show, and not the engine's default, set it running.
    engine->time().setTimeScale(0);
    frames(1);
    EXPECT_EQ(engine->time().timeScale(), 1) << "the weapon on show sets time running";
    // 60 frames of 1.5 degrees make 90. The checks allow for a frame more or less: at 91.5 degrees
    // the sine is still about 0.9997, well within 0.01 of 1.
    frames(60);  // one second at 90 degrees a second
    // About the world's vertical, the turret's forward (+z) swings round to +x.
    EXPECT_NEAR(obj("Turret")->forward().x, 1, 1e-2f);
    // About its own vertical (the world's -x after the lean), forward swings to +/-y.
    EXPECT_NEAR(std::fabs(obj("Shown")->forward().y), 1, 1e-2f);
    // The weapon on show sets the time scale only when it starts. If it did so each frame, this
    // pause would be undone and the turret would turn during the ten frames.
    engine->time().setTimeScale(0);
    const Vec3 f = obj("Turret")->forward();
    frames(10);
    EXPECT_EQ(obj("Turret")->forward(), f) << "scaled frame time: paused, still";
}

// --- the companion ---------------------------------------------------------------------

std::string followScene(float playerZ, const std::string& follower = "") {
    // The ground box is 1 high and centred at -0.5, so its top lies at height 0, where the
    // follower and the player stand. A non-empty `follower` replaces the whole followPlayer
    // component, not just some of its fields.
    return R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
  {"name": "Player", "tag": "Player", "layer": 11, "position": [0, 0, )" +
           std::to_string(playerZ) + R"(]},
  {"name": "Follower", "layer": 2, "position": [0, 0, 0], "components": [
    {"type": "AnimationPlayer", "clips": ["walk", "idle"]},
    {"type": "NavAgent", "speed": 3.5}, )" +
           (follower.empty()
                ? R"({"type": "followPlayer", "walk": "walk", "idle": "idle", "nav": "Follower"})"
                : follower) +
           "]}]}";
}

// Follows one companion through finding the player, idling, setting off and catching up. The steps
// depend on each other, since the agent's enabled state and its destination carry over from one
// frame to the next.
TEST_F(Behaviours, TheFollowerIdlesWithinFourUnitsAndWalksBeyond) {
    start(followScene(4), testing_support::kCombatTemplates);
    auto* nav = comp<eng::NavAgent>("Follower");
    auto* anim = comp<eng::AnimationPlayer>("Follower");
    frames(1);
    EXPECT_EQ(anim->current(), "") << "the frame that finds the player does nothing else";
    EXPECT_TRUE(nav->enabled());
    // Exactly 4 units from where the agent stands on the mesh.
    obj("Player")->setPosition(obj("Follower")->position() + Vec3{0, 0, 4});
    frames(1);
    EXPECT_EQ(anim->current(), "idle") << "exactly 4 units";
    EXPECT_FALSE(nav->enabled());
    const Vec3 stood = obj("Follower")->position();

    // In the idle frame the agent was still enabled, so it took the destination at 4 units before
    // being switched off. In this frame it is off when the destination would be set, so that is
    // skipped and the old 4 remains; the agent is then enabled, and the frame after brings 4.01.
    obj("Player")->setPosition(stood + Vec3{0, 0, 4.01f});
    frames(1);
    EXPECT_EQ(anim->current(), "walk");
    EXPECT_TRUE(nav->enabled());
    // An assertion that ends the test, because the lines below dereference the destination.
    ASSERT_TRUE(nav->destination());
    EXPECT_EQ(*nav->destination(), stood + Vec3(0, 0, 4)) << "set only while the agent is enabled";
    frames(1);
    EXPECT_EQ(*nav->destination(), stood + Vec3(0, 0, 4.01f));
    obj("Player")->setPosition({0, 0, 15});
    // The player is 15 units out, so the companion has about 11 to cover before it is within 4.
    // 240 frames are four seconds, enough for at most 14 units at its speed of 3.5.
    frames(240);
    EXPECT_GT(obj("Follower")->position().z, stood.z + 5) << "it walks after the player";
    EXPECT_LE(distance(obj("Follower")->position(), obj("Player")->position()), 4.1f);
    EXPECT_EQ(anim->current(), "idle") << "and idles once it caught up";
}

TEST_F(Behaviours, AFollowerWithoutAgentOrClipsSkipsThoseParts) {
    // The player is 10 units away, so this is the walking case. The agent is on the follower's own
    // object, but the component uses only the one named in its `nav` field and doesn't look for
    // another, so the agent is left as it was.
    start(followScene(10, R"({"type": "followPlayer", "walk": "", "idle": ""})"),
          testing_support::kCombatTemplates);
    frames(5);
    EXPECT_EQ(comp<eng::AnimationPlayer>("Follower")->current(), "");
    EXPECT_TRUE(comp<eng::NavAgent>("Follower")->enabled()) << "not its agent";
    EXPECT_NEAR(obj("Follower")->forward().z, 1, 1e-4f) << "it still faces the player";
}

// --- enemy health bars -----------------------------------------------------------------

TEST_F(Behaviours, AHealthBarShowsWithinTwentyUnitsOfTheCameraFacingIt) {
    // The bar is a child placed 2 above the enemy, so it is about 20.1 from the camera while the
    // enemy is exactly 20; the range is therefore not measured from the bar. "Bare" names no bar
    // and stands within range, so the component has to cope with having nothing to show or turn.
    start(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, 0]},
      {"name": "Enemy", "position": [20, 0, 0], "components": [{"type": "EnemyHealth", "Healthbar": "Enemy/Bar"}],
       "children": [{"name": "Bar", "position": [0, 2, 0]}]},
      {"name": "Bare", "components": [{"type": "EnemyHealth"}]}
    ]})",
          testing_support::kCombatTemplates);
    frames(1);
    EXPECT_TRUE(shown("Bar")) << "exactly 20";
    EXPECT_LT(obj("Bar")->forward().x, -0.9f) << "turned to the camera";
    // The enemy is now about 20.6 from the camera. Its bar moves along with it to height 0, 20.5
    // away, so both are out of range.
    obj("Enemy")->setPosition({20.5f, -2, 0});
    frames(1);
    EXPECT_FALSE(shown("Bar"));
}

// --- the keyboard character ------------------------------------------------------------

TEST_F(Behaviours, OnlyTheLetterKeysSteerTheKeyboardCharacter) {
    start(R"({"objects": [{"name": "Hostage", "components": [
      {"type": "AnimationPlayer", "clips": ["Idle", "Walk", "Run"]},
      {"type": "Player_Ctrl", "Idle_Ani": "Idle", "Walk_Ani": "Walk", "Run_Ani": "Run"}]}]})",
          testing_support::kCombatTemplates);
    auto* c = comp<game::Player_Ctrl>("Hostage");
    auto* anim = comp<eng::AnimationPlayer>("Hostage");
    struct Step {
        const char* what;
        std::vector<Key> keys;
        game::PlayerState state;
        float speed;
        const char* clip;
    };
    // The steps run in order on one character, and state carries over. The up arrow moves an axis
    // without being a steering key, so the character neither walks nor falls back to idle and
    // keeps the run of the step before. Only with the axes at rest does it idle, even with shift
    // held.
    const Step steps[] = {
        {"D walks right", {Key::D}, game::PlayerState::Walk, 3, "Walk"},
        {"right shift runs", {Key::D, Key::RightShift}, game::PlayerState::Run, 6, "Run"},
        {"arrows alone change nothing", {Key::Up}, game::PlayerState::Run, 6, "Run"},
        {"shift alone, axes at rest: idle", {Key::LeftShift}, game::PlayerState::Idle, 0, "Idle"},
        {"W walks forward", {Key::W}, game::PlayerState::Walk, 3, "Walk"},
    };
    for (const Step& s : steps) {
        frameWith([&](eng::Input& in) {
            // A key stays down until it is released, so all the keys used in the table are let go
            // before those of this step are pressed.
            for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::LeftShift, Key::RightShift})
                in.setKey(k, false);
            for (Key k : s.keys)
                in.setKey(k, true);
        });
        EXPECT_EQ(c->PS, s.state) << s.what;
        EXPECT_EQ(c->Speed, s.speed) << s.what;
        EXPECT_EQ(anim->current(), s.clip) << s.what;
    }
    EXPECT_EQ(c->lookDirection, (Vec3{0, 0, 1}));
}

TEST_F(Behaviours, TheKeyboardCharacterTurnsTenDegreesAFrameEvenPaused) {
    start(
        R"({"objects": [{"name": "Hostage", "rotation": [90, 0, 0], "components": [{"type": "Player_Ctrl"}]}]})",
        testing_support::kCombatTemplates);
    // Time stands still throughout, which shows that the turn counts frames and not seconds: 90 -
    // 10 = 80 after one frame, and 50 after three more.
    engine->time().setTimeScale(0);
    frames(1);  // no key yet: the zero direction looks along +z
    EXPECT_NEAR(obj("Hostage")->rotation().yaw(), 80, 1e-3f);
    frames(3);
    EXPECT_NEAR(obj("Hostage")->rotation().yaw(), 50, 1e-3f);
    // Five frames are enough to get from 50 to 0. The other five prove that the turn stops at its
    // target instead of going on to -50.
    frames(10);
    EXPECT_NEAR(obj("Hostage")->rotation().yaw(), 0, 1e-3f);
    EXPECT_EQ(obj("Hostage")->position(), Vec3{}) << "moving waits for game time";
}

// --- the weapon HUD --------------------------------------------------------------------

const char* kHudScene = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "pickUp"}, {"name": "bullet_counterGame", "children": [
      {"name": "bullet_counter", "components": [{"type": "Text", "text": "old"}]}]},
    {"name": "grenade_bullet_counter", "components": [{"type": "Text", "text": "old"}]},
    {"name": "AK47Image"}, {"name": "m191"}, {"name": "MP5Image"}, {"name": "ShotgunImage"},
    {"name": "m4"}, {"name": "SniperImage"}, {"name": "KnifeImage"}, {"name": "KatanaImage"},
    {"name": "Hud", "components": [{"type": "WeaponIconsManager", "pickUp": "Canvas/pickUp",
      "bullet_counter": "Canvas/bullet_counterGame/bullet_counter",
      "grenade_bullet_counter": "Canvas/grenade_bullet_counter", "bullet_counterGame": "Canvas/bullet_counterGame",
      "AK47Image": "Canvas/AK47Image", "m191": "Canvas/m191", "MP5Image": "Canvas/MP5Image",
      "ShotgunImage": "Canvas/ShotgunImage", "m4": "Canvas/m4", "SniperImage": "Canvas/SniperImage",
      "Knife": "Canvas/KnifeImage", "KatanaImage": "Canvas/KatanaImage"}]}]}
]})";

// The counter text is amoo_curr, a slash and bull_left, here "600/30". Both texts start as "old",
// so "old" in a row means that the HUD didn't write to that counter.
TEST_F(Behaviours, TheHudShowsTheIconAndCounterOfTheWeaponInHand) {
    const std::vector<std::string> icons = {"AK47Image",    "m191",       "MP5Image",
                                            "ShotgunImage", "m4",         "SniperImage",
                                            "KnifeImage",   "KatanaImage"};
    struct Case {
        const char* weapon;
        const char* icon;  // the one icon shown, or ""
        bool panel;
        const char* firearmText;
        const char* grenadeText;
    };
    // Names must match exactly: "ak47" gets no icon, just like an empty name. The knife and the
    // katana hide the panel, yet the text in it is still written. Only the grenade switches to the
    // other counter and leaves the firearm's text alone.
    const Case cases[] = {
        {"AK47", "AK47Image", true, "600/30", "old"},
        {"M1911", "m191", true, "600/30", "old"},
        {"Sniper", "SniperImage", true, "600/30", "old"},
        {"Knife", "KnifeImage", false, "600/30", "old"},
        {"Katana", "KatanaImage", false, "600/30", "old"},
        {"Frag Grenade", "", true, "old", "600/30"},
        {"RocketLauncher", "", true, "600/30", "old"},
        {"", "", true, "600/30", "old"},
        {"ak47", "", true, "600/30", "old"},
    };
    for (const Case& c : cases) {
        restart(kHudScene);
        // These are static members that a new engine doesn't reset, so each row sets all three
        // after its restart and before the first frame reads them.
        game::activatorGunner::Weapon_Name = c.weapon;
        game::AmmoCount::amoo_curr = 600;
        game::AmmoCount::bull_left = 30;
        frames(1);
        // All eight icons are checked in each row, so one left showing next to the right one fails
        // the test too.
        for (const auto& icon : icons)
            EXPECT_EQ(shown(icon), icon == c.icon) << c.weapon << ": " << icon;
        EXPECT_EQ(shown("bullet_counterGame"), c.panel) << c.weapon;
        EXPECT_EQ(comp<eng::Text>("bullet_counter")->text, c.firearmText) << c.weapon;
        EXPECT_EQ(comp<eng::Text>("grenade_bullet_counter")->text, c.grenadeText) << c.weapon;
    }
}

// The flag is static and the scene has no player, so nothing but the test changes it. The HUD
// reads it again each frame, which is why the button follows in both directions.
TEST_F(Behaviours, ThePickUpButtonFollowsTheUseFlag) {
    start(kHudScene, testing_support::kCombatTemplates);
    game::FirstPersonPlayer::isHostage_picking = true;
    frames(1);
    EXPECT_TRUE(shown("pickUp"));
    game::FirstPersonPlayer::isHostage_picking = false;
    frames(1);
    EXPECT_FALSE(shown("pickUp"));
}

TEST_F(Behaviours, WeaponPublishersReportTheWeaponInHand) {
    // The grenade starts inactive, so its publishers stay silent and only the rifle reports.
    // "Bare" is active and comes last but has no weapon beside its AmmoCount; it must leave the
    // shared counts alone, or the 600 and 30 would be overwritten.
    start(R"({"objects": [
      {"name": "Player", "components": [{"type": "FirstPersonPlayer"}], "children": [
        {"name": "AK47", "components": [{"type": "PlayerWeapon", "cartridges": 30, "ammoCount": 600},
          {"type": "activatorGunner"}, {"type": "AmmoCount"}]},
        {"name": "Frag Grenade", "active": false, "components": [{"type": "PlayerWeapon", "slot": 4,
          "cartridges": 1, "ammoCount": 3, "magazineSize": 1}, {"type": "activatorGunner"}, {"type": "AmmoCount"}]},
        {"name": "Bare", "components": [{"type": "AmmoCount"}]}]}]})",
          testing_support::kCombatTemplates);
    frames(1);
    EXPECT_EQ(game::activatorGunner::Weapon_Name, "AK47");
    EXPECT_EQ(game::AmmoCount::amoo_curr, 600);
    EXPECT_EQ(game::AmmoCount::bull_left, 30);
    // Selecting the grenade makes it the weapon in hand, and one frame later its own name and
    // counts have replaced the rifle's: ammoCount 3 goes to amoo_curr and cartridges 1 to
    // bull_left.
    comp<eng::kits::PlayerWeapon>("Frag Grenade")->select();
    frames(1);
    EXPECT_EQ(game::activatorGunner::Weapon_Name, "Frag Grenade");
    EXPECT_EQ(game::AmmoCount::amoo_curr, 3);
    EXPECT_EQ(game::AmmoCount::bull_left, 1);
}

}  // namespace
