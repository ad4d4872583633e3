// The rocket's charge and fuse: falloff, sight, the layer table, removal and pushes, the
// clean-up, the pool, and launches from the player's weapons.
#include "CombatFixture.h"
#include "combat/Explosiverocket.h"
#include "combat/RocketObject.h"
#include "eng/Renderable.h"
#include "eng/Rigidbody.h"
#include "eng/kits/BreakableProp.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/NpcHealth.h"
#include "eng/kits/ObjectPool.h"
#include "eng/kits/PlayerWeapon.h"
#include "eng/kits/StuckArrow.h"

namespace {

using eng::kits::BreakableProp;
using game::Explosiverocket;

// Checks a rocket's blast, fuse, clean-up and pooling, and its launch from the player's weapons.
// Text helpers put crates, targets and a distant player into a JSON scene; the fixture's detonate
// then triggers the charge directly, so blast tests need neither flight nor fuse. Damage is
// expected to be 200 * (1 - distance / 7), and the targets' positions are chosen to give easy
// shares of it. The later tests use a full launcher scene with an object pool, where a rocket is
// switched off and used again rather than destroyed. Frame counts assume 60 frames to a second.
std::string crate(const std::string& name, const std::string& position) {
    // The position is JSON text such as "[4, 1, 0]" and is pasted in as it stands. The box keeps
    // its default side of 1 and the prop its default 150 hit points, which the expected values
    // start from.
    return R"({"name": ")" + name + R"(", "position": )" + position +
           R"(, "components": [{"type": "BoxCollider"}, {"type": "BreakableProp"}]})";
}

std::string scene(const std::vector<std::string>& objects) {
    // The player comes first, so each later object can simply be preceded by a comma and an empty
    // list still gives valid JSON.
    std::string s = R"({"objects": [)" + testing_support::farPlayer();
    for (const auto& o : objects)
        s += ",\n" + o;
    return s + "]}";
}

class Rocket : public testing_support::CombatFixture {
protected:
    // Looks the rocket up afresh on each call and dereferences the result, so it may be used only
    // while the rocket is still in the scene.
    Explosiverocket& charge() { return *comp<Explosiverocket>("Rocket"); }
    // Sets the rocket off and runs past its 0.2 s delay into the blast frame.
    void detonate() {
        frames(1);
        // One more than the hit points left is enough to trigger the charge whatever they were set
        // to.
        charge().ApplyDamage(charge().hitPoints + 1);
        // 14 frames are about 0.23 s, just past the 12 that the delay takes. That is also short
        // enough that a rocket waiting for its 0.5 s sound is still there afterwards, which the
        // tests of removal rely on.
        frames(14);
    }
    // The crate has to be in the scene still when this is called.
    float crateHp(const std::string& name) { return comp<BreakableProp>(name)->hitPoints; }
};

TEST_F(Rocket, DamageFallsWithTheDistanceToTheTargetsPosition) {
    // Boxes of side 1: their surfaces are half a unit nearer than their positions.
    start(scene({testing_support::rocket(), crate("Edge", "[6.9, 1, 0]"),
                 crate("Beyond", "[0, 1, 6.97]"), crate("Half", "[-3.5, 1, 0]")}),
          testing_support::kCombatTemplates);
    detonate();
    // Measured to the box's near face at 6.4, the damage would be about 17; the tolerance is tight
    // enough to tell the two apart.
    EXPECT_NEAR(crateHp("Edge"), 150 - 200 * (1 - 6.9f / 7), 1e-3f);  // 2.857 taken
    // At 6.97 the formula gives 0.86, a positive amount that is still dropped.
    EXPECT_FLOAT_EQ(crateHp("Beyond"), 150) << "below 1 is nothing";
    // Half the radius is half the damage: 100 of the 150 hit points.
    EXPECT_FLOAT_EQ(crateHp("Half"), 50);
    EXPECT_EQ(obj("Rocket"), nullptr) << "scenery hit: removed at the frame's end";
    EXPECT_NE(obj("Explosion(Clone)"), nullptr) << "the player's effect shows";
}

TEST_F(Rocket, ACoveredColliderGetsNeitherDamageNorPush) {
    // The wall spans x from 1.5 to 2.5 and z from -1.5 to 1.5, so it cuts the straight lines to
    // both objects behind it. The open crate stands at the same distance as the covered one on the
    // other side, and comes last in the scene.
    start(
        scene(
            {testing_support::rocket(),
             R"({"name": "Wall", "position": [2, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 3, 3]}]})",
             crate("Covered", "[4, 1, 0]"),
             R"({"name": "Hidden", "position": [4, 1, 1], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                    {"type": "Rigidbody", "useGravity": false}]})",
             crate("Open", "[-4, 1, 0]")}),
        testing_support::kCombatTemplates);
    detonate();
    // Without the wall, a crate 4 units away would lose about 86.
    EXPECT_FLOAT_EQ(crateHp("Covered"), 150);
    // This body has gravity switched off, so a velocity other than zero could come only from the
    // blast.
    EXPECT_EQ(comp<eng::Rigidbody>("Hidden")->velocity(), eng::Vec3{});
    EXPECT_LT(crateHp("Open"), 150) << "the removal waits, so later colliders still get theirs";
}

TEST_F(Rocket, LayersDecideDamageAndRemovalAndEveryoneSeenIsPushed) {
    // Every target's position is 5.25 from the blast: 50 damage a share.
    const std::string at = R"("position": [5.25, 1, 0])";
    // Gravity is off here too, so the check on speed sees the push and not a fall.
    const std::string floating = R"({"type": "Rigidbody", "mass": 2, "useGravity": false})";
    struct Case {
        const char* what;
        std::string target;
        float hpAfter;  // the target's hit points; < 0: not looked at
        // Whether the rocket is gone right after the blast, not the target, which must be there in
        // each case.
        bool removed;
        // Compared only where the target has a dynamic body. The player, creature and NPC rows
        // have no Rigidbody, so their false is never tested.
        bool pushed;
    };
    // A share is 200 * (1 - 5.25 / 7) = 50. Crates and creatures go from 150 to 100 and the player
    // from 100 to 50, while the two NPC rows lose 100 of 300, once through health plus hit zone
    // and once through two colliders. Removal does not follow damage: the creature is hurt but
    // leaves the rocket in place, and the plank takes no damage yet removes it.
    const Case cases[] = {
        {"a crate",
         R"({"name": "T", )" + at +
             R"(, "components": [{"type": "BoxCollider"}, {"type": "BreakableProp"}, )" + floating +
             "]}",
         100, true, true},
        {"a plank without a receiver",
         R"({"name": "T", )" + at + R"(, "components": [{"type": "BoxCollider"}, )" + floating +
             "]}",
         -1, true, true},
        {"debris",
         R"({"name": "T", "layer": 8, )" + at + R"(, "components": [{"type": "BoxCollider"}, )" +
             floating + "]}",
         -1, false, true},
        {"the player",
         R"({"name": "T", "layer": 11, )" + at +
             R"(, "components": [{"type": "CapsuleCollider"}, {"type": "FirstPersonPlayer"}]})",
         50, true, false},
        {"a creature",
         R"({"name": "T", "layer": 12, )" + at +
             R"(, "components": [{"type": "CapsuleCollider"}, {"type": "CreatureAI", "sightRange": 0}]})",
         100, false, false},
        {"an NPC with health and a hit zone: two shares",
         R"({"name": "T", "layer": 13, )" + at +
             R"(, "components": [{"type": "CapsuleCollider"}, {"type": "NpcHealth", "hitPoints": 300}, {"type": "BodyPartHitZone"}]})",
         200, true, false},
        {"an NPC of two colliders: a share each",
         R"({"name": "T", "layer": 13, )" + at +
             R"(, "components": [{"type": "CapsuleCollider"}, {"type": "SphereCollider", "radius": 0.3}, {"type": "NpcHealth", "hitPoints": 300}]})",
         200, true, false},
        {"a layer outside the mask",
         R"({"name": "T", "layer": 5, )" + at +
             R"(, "components": [{"type": "BoxCollider"}, {"type": "BreakableProp"}, )" + floating +
             "]}",
         150, false, false},
    };
    for (const Case& c : cases) {
        // A new scene for each row, so a rocket used up or a target hurt by one row cannot affect
        // the next.
        restart(scene({testing_support::rocket(), c.target}));
        detonate();
        eng::SceneObject* t = obj("T");
        ASSERT_NE(t, nullptr) << c.what;
        if (c.hpAfter >= 0) {
            // Stays at -1 when the target has none of the four components, so a row that names hit
            // points then fails instead of passing unnoticed.
            float hp = -1;
            if (auto* p = t->get<BreakableProp>()) hp = p->hitPoints;
            if (auto* p = t->get<eng::kits::FirstPersonPlayer>()) hp = float(p->hitPoints);
            if (auto* p = t->get<eng::kits::CreatureAI>()) hp = float(p->hitPoints);
            if (auto* p = t->get<eng::kits::NpcHealth>()) hp = p->hitPoints;
            EXPECT_NEAR(hp, c.hpAfter, 1e-3f) << c.what;
        }
        // A rocket that is not removed at once stays until its sound ends, so finding it here
        // tells the two outcomes apart.
        EXPECT_EQ(obj("Rocket") == nullptr, c.removed) << c.what;
        // A kinematic body is passed over, since the check is about the speed a push gives.
        if (auto* rb = t->get<eng::Rigidbody>(); rb && rb->dynamic()) {
            EXPECT_EQ(rb->velocity().length() > 0.1f, c.pushed) << c.what;
        }
    }
}

TEST_F(Rocket, ARadiusOfZeroHarmsAndPushesNothing) {
    // The crate's position is only half a unit from the charge. With the usual radius of 7 it
    // would take about 186 damage, more than its 150 hit points, so an untouched crate shows that
    // the zero radius counts.
    start(scene({testing_support::rocket("[0, 1, 0]", R"(, "radius": 0)"),
                 crate("Near", "[0.5, 1, 0]")}),
          testing_support::kCombatTemplates);
    detonate();
    EXPECT_FLOAT_EQ(crateHp("Near"), 150);
}

TEST_F(Rocket, TheFuseFiresOnceStrictlyAfterItsTimeAndPauseHoldsIt) {
    start(scene({testing_support::rocket("[0, 1, 0]", "", 0.5f)}),
          testing_support::kCombatTemplates);
    // The fuse has reached 0.5 s here but not passed it, so the blast must still be to come.
    frames(30);  // exactly 0.5 s of game time
    EXPECT_FALSE(charge().detonated) << "the time must be exceeded";
    engine->time().setTimeScale(0);
    frames(30);
    EXPECT_FALSE(charge().detonated) << "pause holds the fuse";
    engine->time().setTimeScale(1);
    // Frame 31 of running time; the 30 paused frames add nothing to the fuse.
    frames(1);
    EXPECT_TRUE(charge().detonated);
    frames(5);
    // Taking h + 1 from h leaves -1 whatever the rocket started with. Only 5 frames have passed
    // since the fuse ran out, fewer than the 12 of the blast delay, so the charge can still be
    // read.
    EXPECT_FLOAT_EQ(charge().hitPoints, -1) << "each call takes hit points + 1";
}

TEST_F(Rocket, WithNothingToRemoveItWaitsForItsSoundThenFreesDecalsAndArrows) {
    // The rocket carries a holder with a decal, and an arrow stuck in it.
    std::string r = testing_support::rocket();
    // Inserted just before the last character, which has to be the closing brace of the rocket's
    // object. The decal's life of 100 s keeps it from fading by itself during the test. The bare
    // arrow has neither collider nor body, so the clean-up must cope with both missing.
    r.insert(r.size() - 1, R"(, "children": [
      {"name": "Holder", "children": [{"name": "Hole", "components": [{"type": "DecalFader", "lifeSeconds": 100}]}]},
      {"name": "Arrow", "components": [{"type": "StuckArrow"}, {"type": "BoxCollider", "isTrigger": true},
        {"type": "Rigidbody", "isKinematic": true}]},
      {"name": "BareArrow", "components": [{"type": "StuckArrow"}]}])");
    // The only other objects are the distant player and the pool, so the blast finds nothing that
    // would remove the rocket at once.
    start(scene({r, R"({"name": "ObjectPool", "components": [{"type": "ObjectPool"}]})"}),
          testing_support::kCombatTemplates);
    detonate();
    // The object has to outlive its blast because its sound is still playing; only the mesh goes.
    ASSERT_NE(obj("Rocket"), nullptr);
    EXPECT_FALSE(obj("Rocket")->get<eng::Renderable>()->enabled()) << "mesh hidden";
    frames(30);  // the 0.5 s sound still plays
    ASSERT_NE(obj("Rocket"), nullptr);
    // 50 frames after detonate returns, the 30 that the sound lasts are over.
    frames(20);
    EXPECT_EQ(obj("Rocket"), nullptr);
    // The decal's holder moves to the pool whole, with the decal still under it, instead of being
    // destroyed along with the rocket.
    EXPECT_EQ(obj("Holder")->parent(), obj("ObjectPool"));
    EXPECT_FALSE(obj("Holder")->activeSelf());
    EXPECT_FALSE(obj("Hole")->activeSelf());
    for (const char* a : {"Arrow", "BareArrow"}) {
        ASSERT_NE(obj(a), nullptr) << a;
        // Arrows are cut loose to the top level so that they outlast the rocket, and get the same
        // tag as the ammunition box the player can use.
        EXPECT_EQ(obj(a)->parent(), nullptr) << a;
        EXPECT_EQ(obj(a)->tag(), "Usable") << a;
        EXPECT_TRUE(obj(a)->get<eng::kits::StuckArrow>()->falling) << a;
    }
    // The scene starts this arrow as a kinematic trigger stuck in place. Both flags have to be
    // cleared before it can fall and come to rest on something solid.
    EXPECT_FALSE(obj("Arrow")->get<eng::Rigidbody>()->isKinematic);
    EXPECT_FALSE(obj("Arrow")->get<eng::BoxCollider>()->isTrigger);
}

TEST_F(Rocket, MissingRigSoundOrPoolSkipTheirSteps) {
    // No player at all: no effect. No audio source: no wait. A pool index without a pool:
    // destroyed.
    restart(R"({"objects": [{"name": "Rocket", "components": [
        {"type": "RocketObject", "fuseTimeAmt": 100},
        {"type": "Explosiverocket", "objectPoolIndex": 1, "blastMask": [0]}]}]})");
    // The fuse is set to 100 s, so only this call can set the charge off.
    detonate();
    // One more frame is enough here, where a rocket with a sound would stay for about half a
    // second.
    frames(1);
    EXPECT_EQ(obj("Explosion(Clone)"), nullptr);
    EXPECT_EQ(obj("Rocket"), nullptr);
}

// --- the pool and the launcher ---------------------------------------------------------

const std::map<std::string, std::string> kLauncherTemplates = [] {
    // Works on a copy, so the templates the other tests use stay as they are.
    auto t = testing_support::kCombatTemplates;
    // The pool index of 1 must match the slot that holds the rockets in the launcher scene and the
    // launcher's own index. The fuse of 3 s is far longer than the flight to the wall.
    t["Rocket"] = R"({"object": )" +
                  testing_support::rocket("[0, 0, 0]", R"(, "objectPoolIndex": 1)", 3) + "}";
    std::string grenade = testing_support::rocket("[0, 0, 0]", "", 3);
    // Only the first match is replaced, and it has to be the object's name: the component type
    // names further on must keep their spelling.
    grenade.replace(grenade.find("Rocket"), 6, "Grenade");
    t["Grenade"] = R"({"object": )" + grenade + "}";
    return t;
}();

std::string launcherScene(const std::string& extra = "") {
    // Slot 1 of the pool is filled with two rockets in advance. The grenade names slot 0, which
    // has no template, so it comes from its own template as a clone. Its weapon starts inactive
    // and has to be selected before use. Extra objects again begin with a comma.
    return R"({"objects": [
  {"name": "ObjectPool", "position": [0, -20, 0], "components": [{"type": "ObjectPool", "templates": [null, "Rocket"], "counts": [0, 2]}]},
  {"name": "Player", "tag": "Player", "layer": 11, "position": [0, 0, 0], "components": [
    {"type": "FirstPersonPlayer"}, {"type": "ImpactEffects", "explosionEffect": "Explosion"},
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}, {"type": "Rigidbody", "isKinematic": true}], "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [
      {"type": "PlayerCameraRig", "player": "Player"}], "children": [
      {"name": "RocketLauncher", "position": [0.3, -0.3, 0.6], "components": [{"type": "PlayerWeapon", "slot": 5, "kind": "launcher",
        "projectile": "Rocket", "poolIndex": 1, "magazineSize": 1, "cartridges": 1, "ammoCount": 5, "reloadTime": 1.5, "fireRate": 2}]},
      {"name": "Frag Grenade", "active": false, "components": [{"type": "PlayerWeapon", "slot": 4, "kind": "thrown",
        "projectile": "Grenade", "poolIndex": 0, "launchSpeed": 10, "magazineSize": 1, "cartridges": 1, "ammoCount": 3}]}]}]},
  {"name": "Wall", "position": [0, 1.6, 30], "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]})" +
           extra + "]}";
}

TEST_F(Rocket, TheLauncherFliesAPooledRocketIntoAWallAndThePoolTakesItBack) {
    start(launcherScene(), kLauncherTemplates);
    frames(1);
    auto* pool = comp<eng::kits::ObjectPool>("ObjectPool");
    ASSERT_EQ(pool->waiting(1), 2);
    auto* launcher = comp<eng::kits::PlayerWeapon>("RocketLauncher");
    // Held for a single frame, which fires the one cartridge.
    launcher->setTriggerHeld(true);
    frames(1);
    launcher->setTriggerHeld(false);
    EXPECT_EQ(pool->waiting(1), 1);
    EXPECT_EQ(launcher->cartridges, 0);
    // Waiting rockets are inactive, so the one active entry in the slot is the rocket just
    // launched.
    eng::SceneObject* r = nullptr;
    for (auto* o : pool->entries(1))
        if (o->activeSelf()) r = o;
    ASSERT_NE(r, nullptr);
    const float z0 = r->position().z;
    frames(6);
    EXPECT_NEAR(r->position().z - z0, 40.0f * 6 / 60, 1e-3f) << "40 units a second, straight";
    // About 29 units at 40 a second take some 43 frames, so 66 in all are plenty. The 3 s fuse has
    // not run out by then, so the blast comes from reaching the wall.
    frames(60);
    // The wall's face is at z = 29.5; the rocket stopped 0.3 short and went off.
    auto* c = r->get<Explosiverocket>();
    EXPECT_TRUE(c->detonated);
    // The pointer to the rocket can be used after its blast only because a pooled rocket is
    // switched off and kept, not destroyed.
    frames(15);
    EXPECT_FALSE(r->activeSelf()) << "the wall is scenery: back to the pool, not destroyed";
    EXPECT_EQ(r->parent(), obj("ObjectPool"));
    EXPECT_EQ(pool->waiting(1), 2);

    // Taken again, it is a fresh rocket.
    frames(90);  // the 1.5 s reload
    // No reload key was pressed; the weapon refills itself from its reserve after the last
    // cartridge.
    EXPECT_EQ(launcher->cartridges, 1);
    launcher->setTriggerHeld(true);
    frames(1);
    launcher->setTriggerHeld(false);
    eng::SceneObject* again = nullptr;
    for (auto* o : pool->entries(1))
        if (o->activeSelf()) again = o;
    ASSERT_NE(again, nullptr);
    auto* c2 = again->get<Explosiverocket>();
    // A pooled object keeps its state between uses, so what a blast changes has to be set back:
    // both flags, the hit points and the hidden mesh. A rocket still marked as detonated could not
    // go off a second time.
    EXPECT_FALSE(c2->detonated);
    EXPECT_FALSE(c2->audioPlayed);
    EXPECT_FLOAT_EQ(c2->hitPoints, c2->initialHitPoints);
    EXPECT_TRUE(again->get<eng::Renderable>()->enabled());
    frames(70);
    EXPECT_TRUE(c2->detonated) << "and it goes off again";
}

TEST_F(Rocket, AGrenadeFallsRestsAndWaitsForItsFuse) {
    start(
        launcherScene(
            R"(, {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]})"),
        kLauncherTemplates);
    frames(1);
    // The grenade's object starts inactive, and selecting the weapon brings it into the player's
    // hand.
    comp<eng::kits::PlayerWeapon>("Frag Grenade")->select();
    auto* thrower = comp<eng::kits::PlayerWeapon>("Frag Grenade");
    thrower->setTriggerHeld(true);
    frames(1);
    thrower->setTriggerHeld(false);
    eng::SceneObject* g = obj("Grenade(Clone)");
    ASSERT_NE(g, nullptr);
    // Two seconds, enough to land but short of the 3 s fuse.
    frames(120);
    // Stopped 0.3 short of the ground along its falling path.
    EXPECT_GT(g->position().y, 0.05f);
    EXPECT_LT(g->position().y, 0.3f);
    const eng::Vec3 rest = g->position();
    frames(10);
    // Compared exactly, without a tolerance: once stopped, it must not creep or sink at all.
    EXPECT_EQ(g->position(), rest) << "it rests";
    EXPECT_GT(g->position().z, 2);
    EXPECT_FALSE(g->get<Explosiverocket>()->detonated) << "no blast on landing";
    // 131 frames have passed since the throw, about 2.2 s. These 80 bring it to 211, past the 180
    // that the fuse takes.
    frames(80);
    EXPECT_TRUE(g->get<Explosiverocket>()->detonated) << "the 3 s fuse";
}

TEST_F(Rocket, ARocketNobodyLaunchedStaysPut) {
    start(scene({testing_support::rocket("[0, 5, 0]")}), testing_support::kCombatTemplates);
    // Placed 5 units up with no launch, the rocket must neither fly forward nor fall during half a
    // second.
    frames(30);
    EXPECT_EQ(obj("Rocket")->position(), (eng::Vec3{0, 5, 0}));
}

}  // namespace
