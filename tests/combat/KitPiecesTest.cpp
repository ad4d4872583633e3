// The shooter kit's pieces the combat content stands on: props, human enemies and their death
// hook, automatic fire, the climbing edge, ammunition boxes and decals.
#include "CombatFixture.h"
#include "eng/AudioSource.h"
#include "eng/Collider.h"
#include "eng/Rigidbody.h"
#include "eng/kits/AutoTrigger.h"
#include "eng/kits/BodyPartHitZone.h"
#include "eng/kits/BreakableProp.h"
#include "eng/kits/ExplosiveProp.h"
#include "eng/kits/FallingFruit.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/KitHooks.h"
#include "eng/kits/NpcHealth.h"
#include "eng/kits/ObjectPool.h"
#include "eng/kits/PlayerWeapon.h"
#include "eng/kits/SoldierAI.h"
#include "levels/KitAdditions.h"

namespace {

using eng::Vec3;
using eng::kits::NpcHealth;

// Exercises props, soldiers, the player's weapon, the decal pool and the climbing edge through
// small JSON scenes. A test loads its scene with start or restart, steps it a number of frames at
// 60 to the second, and reads the outcome from components found by object name; a removed object
// is found as null. Two helpers build the scenes shared by the soldier tests and by the weapon
// tests and splice in whatever a test adds. Many frame counts are fitted to a delay, rate or
// distance in the JSON, so a change to one of those means working out the counts again.
class KitPieces : public testing_support::CombatFixture {};

TEST_F(KitPieces, ABarrelBurstsAMomentAfterItsLastHitAndChainsOutsideTheCall) {
    // B stands 3 units and the crate about 2 units from A, both inside A's radius of 5. A has 50
    // hit points and B only 20, so one burst is enough to light B.
    start(R"({"objects": [
      {"name": "A", "position": [0, 0, 0], "components": [{"type": "CapsuleCollider", "radius": 0.35, "height": 1, "center": [0, 0.5, 0]},
        {"type": "ExplosiveProp", "hitPoints": 50, "burstDelay": 0.15, "radius": 5, "damage": 80}]},
      {"name": "B", "position": [3, 0, 0], "components": [{"type": "CapsuleCollider", "radius": 0.35, "height": 1, "center": [0, 0.5, 0]},
        {"type": "ExplosiveProp", "hitPoints": 20, "burstDelay": 0.15, "radius": 5, "damage": 80}]},
      {"name": "Crate", "position": [0, 0.5, -2], "components": [{"type": "BoxCollider"}, {"type": "BreakableProp"}]}
    ]})",
          testing_support::kCombatTemplates);
    frames(1);
    auto* a = comp<eng::kits::ExplosiveProp>("A");
    a->applyDamage(30);
    // The first hit leaves 20 of the 50 hit points, so it is this second one that lights the
    // barrel.
    a->applyDamage(30);
    EXPECT_TRUE(a->lit());
    EXPECT_NE(obj("A"), nullptr);
    EXPECT_FALSE(comp<eng::kits::ExplosiveProp>("B")->lit()) << "nothing bursts inside the call";
    // A's 0.15 s delay is 9 frames, so after 12 A has burst, while B, lit only by that burst,
    // still has some 6 frames to go. A longer run here would find B already gone.
    frames(12);
    EXPECT_EQ(obj("A"), nullptr);
    EXPECT_TRUE(comp<eng::kits::ExplosiveProp>("B")->lit()) << "the neighbour caught it";
    // The scene gives the crate no hit points, so it starts with the default of 150.
    EXPECT_LT(comp<eng::kits::BreakableProp>("Crate")->hitPoints, 150);
    // This brings the run to 24 frames, past the 18 or so that two delays in a row take.
    frames(12);
    EXPECT_EQ(obj("B"), nullptr) << "and went a moment later";
}

TEST_F(KitPieces, FruitFallsWhenHitAndAMineGoesOffUnderThePlayer) {
    // The mine has two boxes: a small solid one and a trigger 1 unit wide that reaches from the
    // floor up to 0.6, high enough for the player's capsule to overlap it. The player starts 5
    // units away, so nothing sets the mine off while the fruit is tested.
    start(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"name": "Fruit", "position": [5, 3, 0], "components": [{"type": "SphereCollider", "radius": 0.2}, {"type": "FallingFruit"}]},
      {"name": "Mine", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [0.4, 0.1, 0.4]},
        {"type": "BoxCollider", "size": [1, 0.6, 1], "center": [0, 0.3, 0], "isTrigger": true}, {"type": "LandMine"}]},
      {"name": "Player", "tag": "Player", "layer": 11, "position": [0, 0, 0], "components": [{"type": "FirstPersonPlayer"},
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}, {"type": "Rigidbody", "isKinematic": true}]}
    ]})",
          testing_support::kCombatTemplates);
    frames(2);
    comp<eng::kits::FallingFruit>("Fruit")->receiveDamage(5, nullptr, false);
    // One second of game time; at a gravity of 9.81 a drop of 3 units needs about 0.78 s.
    frames(60);
    EXPECT_LT(obj("Fruit")->position().y, 0.5f);
    // Puts the player straight onto the mine, inside its trigger box, without walking there.
    obj("Player")->setPosition({0, 0, 5});
    frames(10);
    EXPECT_EQ(obj("Mine"), nullptr);
    EXPECT_LT(comp<eng::kits::FirstPersonPlayer>("Player")->hitPoints, 100);
}

// --- human enemies ---------------------------------------------------------------------

class DeathLog : public eng::kits::KitHooks {
public:
    // Counts the calls of the hook, so a death reported twice would show as 2.
    int sounds = 0;
    void npcDeathSound(NpcHealth&) override { ++sounds; }
};

// The extra text lands inside the objects array right after the soldier, so it has to be empty or
// begin with a comma.
std::string soldierScene(const std::string& extra = "") {
    // At 15 units the soldier has the player inside both its sight range of 25 and its shooting
    // range of 18, so it need not walk before it fires. The death sound is given as a path to the
    // child that holds the audio source, and the head is a child with its own collider and a
    // multiplier of 2.
    return R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
  {"name": "Player", "tag": "Player", "layer": 11, "position": [0, 0, 0], "components": [{"type": "FirstPersonPlayer"},
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}, {"type": "Rigidbody", "isKinematic": true}],
   "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0]}]},
  {"name": "Soldier", "layer": 13, "position": [0, 0, 15], "components": [
    {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 70},
    {"type": "NpcHealth", "deathSound": "Soldier/Voice"}, {"type": "NavAgent", "speed": 2.5},
    {"type": "SoldierAI", "sightRange": 25, "shootRange": 18, "damage": 4, "fireInterval": 1}],
   "children": [{"name": "Voice", "components": [{"type": "AudioSource", "clip": "click"}]},
     {"name": "Head", "layer": 13, "position": [0, 1.65, 0], "components": [{"type": "SphereCollider", "radius": 0.15},
       {"type": "BodyPartHitZone", "damageMultiplier": 2}]}]})" +
           extra + "]}";
}

TEST_F(KitPieces, ASoldierShootsThePlayerInSightAndNotBehindCover) {
    start(soldierScene(), testing_support::kCombatTemplates);
    // Two seconds, twice the soldier's fire interval of 1 s, which leaves time to notice the
    // player and shoot.
    frames(120);
    auto* player = comp<eng::kits::FirstPersonPlayer>("Player");
    EXPECT_EQ(comp<eng::kits::SoldierAI>("Soldier")->state(), eng::kits::SoldierAI::State::Chase);
    EXPECT_LT(player->hitPoints, 100);
    // The wall covers z from 6.5 to 7.5 and reaches from the floor to a height of 3, above both
    // the camera at 1.6 and the soldier's head at 1.65, so no straight line passes over it.
    restart(soldierScene(
        R"(, {"name": "Wall", "position": [0, 1.5, 7], "components": [{"type": "BoxCollider", "size": [6, 3, 1]}]})"));
    frames(120);
    EXPECT_EQ(comp<eng::kits::SoldierAI>("Soldier")->state(), eng::kits::SoldierAI::State::Patrol);
    // The player is looked up again because the earlier pointer belongs to the scene that restart
    // replaced.
    EXPECT_EQ(comp<eng::kits::FirstPersonPlayer>("Player")->hitPoints, 100);
}

TEST_F(KitPieces, ASoldierDiesOnceGoesLimpPlaysItsSoundAndStaysTenSeconds) {
    DeathLog hooks;
    eng::kits::setKitHooks(&hooks);
    start(soldierScene(), testing_support::kCombatTemplates);
    frames(1);
    auto* npc = comp<NpcHealth>("Soldier");
    // A head shot counts twice; a zero direction pushes nothing.
    obj("Head")->get<eng::kits::BodyPartHitZone>()->applyDamage(60, {}, {}, nullptr, true, false);
    // 60 through the head's multiplier of 2 makes 120, enough to kill a soldier of default health
    // in one hit.
    EXPECT_TRUE(npc->dead());
    // A second hit on the dead soldier, this time with a sideways direction. It must neither
    // report another death nor set the body moving, which the sound count and the velocity below
    // check.
    npc->applyDamage(50, {1, 0, 0}, {}, nullptr, true, false, nullptr, 500);
    EXPECT_EQ(hooks.sounds, 1) << "dies once";
    // With the AI and the agent switched off, neither goes on steering the body.
    EXPECT_FALSE(obj("Soldier")->getByTypeName("SoldierAI")->enabled());
    EXPECT_FALSE(obj("Soldier")->getByTypeName("NavAgent")->enabled());
    auto* rb = comp<eng::Rigidbody>("Soldier");
    // The scene makes this body kinematic, so it can be dynamic here only because the death
    // changed it. No frame has run since the hits, so a velocity could come only from them.
    EXPECT_TRUE(rb->dynamic()) << "limp";
    EXPECT_EQ(rb->velocity(), Vec3{});
    EXPECT_TRUE(obj("Voice")->get<eng::AudioSource>()->isPlaying());
    // 540 frames are 9 s, still short of the ten; the 62 that follow make 602, just past the 600
    // at which the body is due to go.
    frames(9 * 60);
    EXPECT_NE(obj("Soldier"), nullptr);
    frames(62);
    EXPECT_EQ(obj("Soldier"), nullptr);
}

TEST_F(KitPieces, ASoldiersDeathPaysFiftyWithAThirtyCoinPopupOnlyWithItsSound) {
    // The real hooks take the place of the counting ones here, so coins and popups come from the
    // game's own reaction to a death.
    game::KitAdditions additions;
    eng::kits::setKitHooks(&additions);
    start(
        soldierScene(
            R"(, {"name": "Mute", "layer": 13, "position": [10, 0, 30], "components": [{"type": "NpcHealth"}]})"),
        testing_support::kCombatTemplates);
    frames(1);
    comp<NpcHealth>("Soldier")->receiveDamage(200, nullptr, false);
    // This one has no death sound in the scene and must earn nothing. Were it paid as well, the
    // store would hold 100 coins and there would be two popups.
    comp<NpcHealth>("Mute")->receiveDamage(200, nullptr, false);
    EXPECT_EQ(engine->store().getInt("coins"), 50);
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(eng::kits::scorePopups().size(), 1u);
    // The popup's 30 and the 50 coins paid are separate values, and both are pinned here; changing
    // one does not call for changing the other.
    EXPECT_EQ(eng::kits::scorePopups()[0].message, "30 coins");
    EXPECT_EQ(game::CreatureAI::death_counter, 0) << "no creature counter moves";
}

// --- the player's side -----------------------------------------------------------------

std::string playerWith(const std::string& weapon, const std::string& extra) {
    // The weapon text becomes the gun's component list, and the gun hangs under the camera, so
    // turning the view turns the gun. Extra objects follow the player in the array and therefore
    // begin with a comma.
    return R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
  {"name": "Player", "tag": "Player", "layer": 11, "position": [0, 0, 0], "components": [{"type": "FirstPersonPlayer", "useReach": 3},
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}, {"type": "Rigidbody", "isKinematic": true}],
   "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "children": [
     {"name": "Gun", "components": [)" +
           weapon + R"(]}]}]})" + extra + "]}";
}

TEST_F(KitPieces, AutomaticFireHoldsTheTriggerWhileTheViewRestsOnALivingEnemy) {
    // The creature's capsule spans heights from -0.4 to 3.6, so the level view from 1.6 meets it
    // squarely at 10 units, well within the range of 30.
    start(
        playerWith(
            R"({"type": "PlayerWeapon", "damage": 10, "range": 30, "fireRate": 10, "cartridges": 30, "magazineSize": 30})",
            R"(, {"name": "Beast", "layer": 12, "position": [0, 0, 10], "components": [
                          {"type": "CapsuleCollider", "radius": 0.5, "height": 4, "center": [0, 1.6, 0]}, {"type": "CreatureAI", "sightRange": 0}]},
                        {"name": "AutoShot", "components": [{"type": "AutoTrigger"}]})"),
        testing_support::kCombatTemplates);
    // Half a second at 10 shots a second is about 5 shots, some 50 damage. The creature must live
    // through this, or the silence checked later would prove nothing about the view or the switch.
    frames(30);
    auto* gun = comp<eng::kits::PlayerWeapon>("Gun");
    EXPECT_GT(gun->shotsFired(), 0u);
    comp<eng::kits::FirstPersonPlayer>("Player")->setView(90, 0);
    // Gives the trigger time to be let go before the count is taken as the baseline.
    frames(2);
    const auto shots = gun->shotsFired();
    frames(30);
    EXPECT_EQ(gun->shotsFired(), shots) << "looking away lets go";
    comp<eng::kits::FirstPersonPlayer>("Player")->setView(0, 0);
    // Switched off before another frame runs, so the view coming back to the creature cannot fire
    // a shot first.
    obj("AutoShot")->setActive(false);  // manual mode
    frames(30);
    EXPECT_EQ(gun->shotsFired(), shots);
}

TEST_F(KitPieces, AnAmmoBoxRefillsTheWeaponInHandAndDecalsGoBackToThePool) {
    // The box sits level with the camera, its near face at 1.8 units, so it stops the shots and is
    // also within the use reach of 3. Slot 2 of the pool starts with a single decal, fewer than
    // the shots to come.
    start(
        playerWith(
            R"({"type": "PlayerWeapon", "damage": 1, "fireRate": 10, "cartridges": 5, "magazineSize": 5, "ammoCount": 10, "decalPoolIndex": 2})",
            R"(, {"name": "AmmoBox", "tag": "Usable", "position": [0, 1.6, 2], "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}, {"type": "AmmoSupply"}]},
                        {"name": "ObjectPool", "components": [{"type": "ObjectPool", "templates": [null, null, "Decal"], "counts": [0, 0, 1]}]})"),
        {{"Decal",
          R"({"object": {"name": "Decal", "components": [{"type": "DecalFader", "lifeSeconds": 1, "poolIndex": 2}]}})"}});
    frames(1);
    auto* gun = comp<eng::kits::PlayerWeapon>("Gun");
    gun->setTriggerHeld(true);
    // At 10 shots a second a shot comes every 6 frames, so firing on frames 1, 7 and 13 gives
    // exactly three.
    frames(13);
    gun->setTriggerHeld(false);
    const int shots = static_cast<int>(gun->shotsFired());
    // The cartridge and decal counts below rest on this number, so a different one stops the test
    // here.
    ASSERT_EQ(shots, 3);
    EXPECT_EQ(gun->cartridges, 2);
    auto* pool = comp<eng::kits::ObjectPool>("ObjectPool");
    EXPECT_EQ(pool->entries(2).size(), 3u) << "one decal a hit, more made when none waits";
    EXPECT_EQ(obj("Decal(Clone)")->parent(), obj("AmmoBox")) << "stuck to what was hit";
    frameWith([](eng::Input& in) { in.setKey(eng::Key::E, true); });
    // The box fills the magazine from 2 back to 5 and leaves the reserve at 10, unlike a reload,
    // which would draw on it.
    EXPECT_EQ(gun->cartridges, 5);
    EXPECT_EQ(gun->ammoCount, 10);
    // 70 frames are about 1.17 s, past the decals' life of 1 s. The two decals made on demand go
    // back to the pool along with the one it began with.
    frames(70);
    EXPECT_EQ(pool->waiting(2), 3) << "faded decals wait in the pool again";
}

TEST_F(KitPieces, TheEdgeSwitchesOnItsClimbAndForwardInputLiftsThePlayerToItsTop) {
    // The sensor covers z from 2 to 4. The climb covers z from -1 to 1 and heights from 0 to 3,
    // and its collider starts disabled. The player therefore begins inside the climb's box, which
    // must have no effect yet.
    start(playerWith(R"({"type": "PlayerWeapon"})", R"(,
      {"name": "EdgeSensor", "position": [0, 1, 3], "components": [{"type": "BoxCollider", "size": [4, 2, 2], "isTrigger": true},
        {"type": "EdgeClimbTriggerActivate", "triggerToActivate": "EdgeClimb"}]},
      {"name": "EdgeClimb", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [4, 3, 2], "isTrigger": true, "enabled": false},
        {"type": "ClimbingTrigger", "climbSpeed": 2}]})"),
          testing_support::kCombatTemplates);
    frames(2);
    auto* player = comp<eng::kits::FirstPersonPlayer>("Player");
    engine->input().setAxisOverride("Vertical", 1);
    frames(2);
    EXPECT_EQ(player->groundHeight(), 0) << "the climb is off until the edge is reached";
    engine->input().setAxisOverride("Vertical", 0);
    // Stands the player inside the sensor with no input, so that being there is enough to switch
    // the climb on.
    obj("Player")->setPosition({0, 0, 2.5f});
    frames(2);
    EXPECT_TRUE(obj("EdgeClimb")->get<eng::BoxCollider>()->enabled());
    // Back inside the climb's box, now enabled, with two frames to register the contact before
    // forward is pressed.
    obj("Player")->setPosition({0, 0, 0.5f});
    frames(2);
    engine->input().setAxisOverride("Vertical", 1);
    frames(10);
    // One frame of walking at 5 units a second gets through before the climb takes over, hence
    // 5/60; after that z stays put.
    EXPECT_NEAR(obj("Player")->position().z, 0.5f + 5.0f / 60, 1e-4f) << "held in place, climbing";
    // Ten frames at a climb speed of 2 would give 0.33; the lower bound allows for the frame or
    // two before the lift begins.
    EXPECT_GT(obj("Player")->position().y, 0.25f);
    // Climbing 3 units at 2 a second takes 90 frames, which leaves about 40 to walk on at 5 units
    // a second, more than enough to pass z = 2.
    frames(120);
    EXPECT_NEAR(player->groundHeight(), 3, 1e-4f) << "up to the top of the climb";
    EXPECT_GT(obj("Player")->position().z, 2) << "then on over the top";
}

}  // namespace
