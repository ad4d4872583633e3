// The kits in a small arena: a player with camera and weapons, and creatures.
#include "EngineFixture.h"
#include "eng/Collider.h"
#include "eng/Text.h"
#include "eng/kits/CameraLook.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/PlayerWeapon.h"
#include "eng/kits/Tween.h"

namespace {

using eng::kits::CreatureAI;
using eng::kits::FirstPersonPlayer;
using eng::kits::PlayerWeapon;

// Records the kit hook calls as text.
class HookLog : public eng::kits::KitHooks {
public:
    // Calls are kept in the order they came, so a test can compare the whole sequence or count one
    // exact text.
    std::vector<std::string> calls;
    void creatureDamageShown(CreatureAI& c, int damage) override {
        calls.push_back("shown " + c.object().name() + " " + std::to_string(damage));
    }
    // The bar's state is read at the moment of the call, which lets a test prove that the bar is
    // hidden before the hook runs. A creature without a bar is also recorded as hidden.
    void creatureDying(CreatureAI& c) override {
        calls.push_back(
            "dying " + c.object().name() + " bar " +
            (c.healthBar && c.healthBar->object().activeInScene() ? "shown" : "hidden"));
    }
    void playerStarting(FirstPersonPlayer&) override { calls.push_back("starting"); }
    void playerFrameBegin(FirstPersonPlayer&) override { calls.push_back("frame"); }
    // A ray that rests on nothing is still recorded, as "use none", so a frame with no target
    // differs from a frame with no call.
    void playerUseRay(FirstPersonPlayer&, eng::SceneObject* hit) override {
        calls.push_back("use " + (hit ? hit->name() : std::string("none")));
    }
};

// The player at the origin looking along +z, and a creature `creatureAt` metres ahead.
std::string arena(const std::string& creature = R"("position": [0, 1, 10])",
                  const std::string& extra = "") {
    // The two arguments are pasted into the JSON as text: creature takes the place of the Beast's
    // position, and extra follows the Beast, so it must begin with a comma. The ground's top is at
    // y 0. The Beast's collider sits on its child Body, so a shot has to find its way from the
    // child to the creature. The rifle starts with a full magazine of 3 and 5 spare rounds; the
    // launcher is in the hierarchy but not owned.
    return R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "Player", "tag": "Player", "position": [0, 1, 0], "components": [
    {"type": "FirstPersonPlayer", "useReach": 3},
    {"type": "CapsuleCollider", "radius": 0.4, "height": 2},
    {"type": "Rigidbody", "isKinematic": true}], "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0.6, 0], "children": [
      {"name": "Rifle", "components": [{"type": "PlayerWeapon", "damage": 25, "fireRate": 10,
        "magazineSize": 3, "cartridges": 3, "ammoCount": 5, "reloadTime": 0.5, "slot": 1}]},
      {"name": "Pistol", "active": false, "components": [{"type": "PlayerWeapon", "slot": 2}]},
      {"name": "Launcher", "active": false, "components": [{"type": "PlayerWeapon", "slot": 3, "haveWeapon": false}]}]}]},
  {"name": "Beast", )" +
           creature + R"(, "components": [
    {"type": "CreatureAI", "speed": 3, "attackRange": 2, "attackDamage": 10, "attackCooldown": 1,
     "sightRange": 5, "healthBar": "Beast/Bar"}], "children": [
    {"name": "Body", "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]},
    {"name": "Bar", "position": [0, 2, 0], "components": [{"type": "Image", "filled": true}]}]})" +
           extra + R"(
]})";
}

// An instance of this template appears in the scene as Number(Clone), the name the damage number
// test looks for.
const std::map<std::string, std::string> kNumberTemplate = {
    {"Number", R"({"object": {"name": "Number", "components": [{"type": "Text"}]}})"}};

class Kits : public testing_support::EngineFixture {
protected:
    // The hooks go in before start, so the player's starting call is caught too. Only the address
    // is handed over; the base TearDown clears it while this fixture still exists.
    void SetUp() override { eng::kits::setKitHooks(&hooks); }
    // These helpers look the component up on each call, because a new start or a scene reload
    // replaces the objects. They do not check for null, so once a creature may have been removed a
    // test must ask obj instead.
    CreatureAI& beast() { return *comp<CreatureAI>("Beast"); }
    FirstPersonPlayer& player() { return *comp<FirstPersonPlayer>("Player"); }
    PlayerWeapon& rifle() { return *comp<PlayerWeapon>("Rifle"); }
    int count(const std::string& call) const {
        return int(std::count(hooks.calls.begin(), hooks.calls.end(), call));
    }
    HookLog hooks;
};

// --- creatures -------------------------------------------------------------------------

TEST_F(Kits, CreatureDamageLowersHitPointsAndTheBar) {
    // Creatures have 100 hit points unless the scene says otherwise: 100 - 30 leaves 70, and the
    // bar shows 70 / 100 = 0.7.
    start(arena());
    frames(1);
    beast().takeDamage(30);
    EXPECT_EQ(beast().hitPoints, 70);
    EXPECT_FLOAT_EQ(comp<eng::Image>("Bar")->fillAmount, 0.7f);
    nlohmann::json entry;
    beast().dumpState(entry);
    EXPECT_EQ(entry["hit_points"], 70);
}

TEST_F(Kits, CreaturesAndThePlayerTakeFloatDamageAsWholeHitPoints) {
    start(arena());
    frames(1);
    // The hits add up on the same two targets. 2.5 counts as 3 (100 to 97), 2.4 as 2 (97 to 95),
    // 0.4 as 0, and a NaN takes nothing. Rounding halves to even would make the first hit 2 and
    // fail.
    const struct {
        float amount;
        int left;
    } cases[] = {{2.5f, 97}, {2.4f, 95}, {0.4f, 95}, {std::nanf(""), 95}};
    for (auto c : cases) {
        beast().receiveDamage(c.amount, nullptr, false);
        player().receiveDamage(c.amount, nullptr, false);
        EXPECT_EQ(beast().hitPoints, c.left) << c.amount;
        EXPECT_EQ(player().hitPoints, c.left) << c.amount;
    }
}

TEST_F(Kits, DeathRunsOnceHidesTheBarAndRemovesTheCreatureAfterTwoGameSeconds) {
    start(arena());
    frames(1);
    beast().takeDamage(60);
    beast().takeDamage(60);  // two lethal hits in one frame
    beast().receiveDamage(60, nullptr, false);
    EXPECT_EQ(count("dying Beast bar hidden"), 1);
    // The first hit leaves 40, the second -20, and the third is dropped. A creature's hit points
    // may go below zero, unlike the player's.
    EXPECT_EQ(beast().hitPoints, -20) << "damage after death is ignored";
    EXPECT_TRUE(beast().dead());
    // 0.4 is what the first hit left, 40 / 100. The lethal hit does not redraw the bar.
    EXPECT_FLOAT_EQ(comp<eng::Image>("Bar")->fillAmount, 0.4f) << "the fill stays while dying";

    // 300 frames are five real seconds, well over the two that removal takes, so only the stopped
    // game clock can keep the body here.
    engine->time().setTimeScale(0);
    frames(300);
    ASSERT_NE(obj("Beast"), nullptr) << "the wait stands still at time scale 0";
    engine->time().setTimeScale(1);
    // 115 frames are 1.92 s of game time and ten more make 2.08 s, so the two seconds end between
    // the checks with room for a frame of rounding.
    frames(115);
    ASSERT_NE(obj("Beast"), nullptr);
    frames(10);
    EXPECT_EQ(obj("Beast"), nullptr);
    EXPECT_EQ(count("dying Beast bar hidden"), 1);
}

TEST_F(Kits, DamageNumbersNeedTheOptionAndTheTemplate) {
    struct Case {
        bool option;
        bool withTemplate;
        int numbers;
    };
    // Each case gets an engine of its own. The template is in the content every time; having no
    // template means that the creature's combatText is null. The hook is expected only where a
    // number really appears.
    for (Case c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        start(arena(), kNumberTemplate);
        frames(1);
        beast().showCombatText = c.option;
        beast().combatText = c.withTemplate ? &engine->objectTemplate("Number") : nullptr;
        beast().takeDamage(25);
        eng::SceneObject* number = engine->scene().findAny("Number(Clone)");
        EXPECT_EQ(number != nullptr, c.numbers == 1) << c.option << c.withTemplate;
        EXPECT_EQ(count("shown Beast 25"), c.numbers) << c.option << c.withTemplate;
        if (number) {
            EXPECT_EQ(number->get<eng::Text>()->text, "25");
            EXPECT_GT(number->position().y, obj("Beast")->position().y);
        }
        // Calling TearDown by hand also clears the hooks and leaves the recorded calls alone, so
        // both are set right again before the next case. The test framework calls TearDown once
        // more at the end, when the pointers are already empty.
        TearDown();
        hooks.calls.clear();
        eng::kits::setKitHooks(&hooks);
    }
}

TEST_F(Kits, CreaturesChaseThePlayerWithinSightGroundOnesKeepingTheirHeight) {
    struct Case {
        bool flying;
        eng::Vec3 start;
    };
    // Both starts lie inside sightRange 5 of the player at (0, 1, 0): the first is 4.5 m away, the
    // second sqrt(2*2 + 4*4) = 4.47 m.
    for (Case c : {Case{false, {0, 1, 4.5f}}, Case{true, {0, 3, 4}}}) {
        start(arena(R"("position": [)" + std::to_string(c.start.x) + "," +
                    std::to_string(c.start.y) + "," + std::to_string(c.start.z) + "]"));
        beast().flying = c.flying;
        frames(1);
        EXPECT_EQ(beast().target(), obj("Player"));
        // At speed 3, twenty frames carry a creature about 1 m. That is enough to pass the 0.7 m
        // limit on z, while the ground creature is still short of the distance where it stops.
        frames(20);
        EXPECT_EQ(beast().state(), CreatureAI::State::Chase);
        eng::Vec3 p = obj("Beast")->position();
        EXPECT_LT(p.z, c.start.z - 0.7f) << c.flying;
        if (c.flying)
            EXPECT_LT(p.y, c.start.y - 0.3f) << "flies toward the player";
        else
            EXPECT_FLOAT_EQ(p.y, 1);
        TearDown();
    }
}

TEST_F(Kits, ACreatureOutOfSightHasNoTargetAndWanders) {
    // 20 m is far beyond sightRange 5. With no target the creature still moves about, and its
    // height must stay as placed.
    start(arena(R"("position": [0, 1, 20])"));
    frames(60);
    EXPECT_EQ(beast().target(), nullptr);
    EXPECT_EQ(beast().state(), CreatureAI::State::Wander);
    EXPECT_FLOAT_EQ(obj("Beast")->position().y, 1);
}

// Left alone for twenty minutes, wanderers stay near where they began to wander: where they
// started, or where they lost sight of the player, not wherever their headings would take
// them (a cycle of headings can walk one off the level's ground for good).
TEST_F(Kits, WanderersStayNearWhereTheyLostSightOfThePlayer) {
    struct Case {
        const char* name;
        float beastZ;       // the player is at the origin; sight reaches 5 m
        bool playerLeaves;  // the player is carried far away after a second of closing in
    };
    // More wanderers, each with a heading of its own, spread out of each other's way.
    std::string others;
    for (int i = 0; i < 12; ++i)
        others += R"(, {"name": "Wanderer)" + std::to_string(i) + R"(", "position": [)" +
                  std::to_string(-33 + 6 * i) + R"(, 1, 40], "rotation": [0, )" +
                  std::to_string(29 * i) + R"(, 0], "components": [{"type": "CreatureAI",
                  "speed": 3, "sightRange": 5}]})";
    for (Case c : {Case{"out of sight from the start", 20, false},
                   Case{"loses sight while closing in", 4.5f, true}}) {
        start(arena(R"("position": [0, 1, )" + std::to_string(c.beastZ) + "]", others));
        if (c.playerLeaves) {
            frames(60);
            ASSERT_NE(beast().state(), CreatureAI::State::Wander) << c.name;
            obj("Player")->setPosition({0, 1, -150});
        }
        frames(1);
        ASSERT_EQ(beast().state(), CreatureAI::State::Wander) << c.name;
        std::vector<std::pair<eng::SceneObject*, eng::Vec3>> homes{
            {obj("Beast"), obj("Beast")->position()}};
        for (int i = 0; i < 12; ++i) {
            eng::SceneObject* w = obj("Wanderer" + std::to_string(i));
            homes.push_back({w, w->position()});
        }
        float farthest = 0;
        for (int minute = 0; minute < 20 * 60; ++minute) {
            frames(60);
            for (auto& [o, home] : homes)
                farthest = std::max(farthest, distance(o->position(), home));
        }
        EXPECT_LT(farthest, 21.0f) << c.name;
        EXPECT_GT(farthest, 5.0f) << c.name << ": they still wander";
        TearDown();
    }
}

TEST_F(Kits, MeleeAttacksWithinReachOncePerCooldown) {
    start(arena(R"("position": [0, 1, 1.5])"));
    frames(1);
    EXPECT_EQ(beast().state(), CreatureAI::State::Attack);
    // The first bite needs no wait: it lands on the first frame, 100 - 10 = 90.
    EXPECT_EQ(player().hitPoints, 90);
    // The bite came on frame 1 and the cooldown is 60 frames. Frame 59 must show no second bite
    // and frame 61 must show it, which leaves a frame of slack for rounding.
    frames(58);
    EXPECT_EQ(player().hitPoints, 90);
    frames(2);
    EXPECT_EQ(player().hitPoints, 80);
    beast().takeDamage(500);
    // The body lies within reach for two game seconds before it is removed. These 120 frames cover
    // that time, in which a living creature would have bitten twice.
    frames(120);
    EXPECT_EQ(player().hitPoints, 80) << "the dead do not bite";
}

// The player's capsule (radius 0.4, height 2, centred on the player at y 1) has its axis from
// y 0.4 to 1.6. A creature chasing it stops at attackRange 2 from that body, never nearer, and
// bites from there; without a capsule the player's position is what it measures to.
TEST_F(Kits, CreaturesStopAtTheirAttackDistanceFromThePlayersCapsuleAndBiteThere) {
    struct Case {
        const char* name;
        bool flying, capsule;
        eng::Vec3 start;
        float distanceAtRest;  // from the player's capsule surface, or its position
    };
    // All three start within sight. On the ground the capsule's radius adds to the range, so the
    // creature rests at z 2.4; without a capsule it comes on to z 2.
    const Case cases[] = {{"ground", false, true, {0, 1, 4.5f}, 2},
                          {"flying", true, true, {1, 4, 3}, 2},
                          {"no capsule", false, false, {0, 1, 4.5f}, 2}};
    for (const Case& c : cases) {
        std::string scene =
            arena(R"("position": [)" + std::to_string(c.start.x) + "," + std::to_string(c.start.y) +
                  "," + std::to_string(c.start.z) + "]");
        if (!c.capsule) {
            // This text must match the arena's capsule line exactly. If the arena changes and this
            // does not, find returns npos and erase throws.
            const std::string capsule =
                R"({"type": "CapsuleCollider", "radius": 0.4, "height": 2},)";
            scene.erase(scene.find(capsule), capsule.size());
        }
        start(scene);
        beast().flying = c.flying;
        // How far the creature is: across the ground, or (flying) to the capsule's axis.
        auto gap = [&] {
            eng::Vec3 p = obj("Beast")->position();
            if (!c.capsule) return eng::distance({p.x, 0, p.z}, {0, 0, 0});
            // For a walker the axis point takes the creature's own height, so only the distance
            // across the ground counts. For a flyer it is the nearest point of the axis: from (1,
            // 4, 3) that is y 1.6, the distance to it is 3.97 and the gap 3.57.
            eng::Vec3 axis{0, c.flying ? std::clamp(p.y, 0.4f, 1.6f) : p.y, 0};
            return eng::distance(p, axis) - 0.4f;
        };
        float nearest = gap();
        // The gap is taken after every frame, because a creature that stepped too near and then
        // backed off would still pass a check at the end. 120 frames at speed 3 allow 6 m of
        // travel, more than any case needs.
        for (int i = 0; i < 120; ++i) {
            frames(1);
            nearest = std::min(nearest, gap());
        }
        EXPECT_EQ(beast().state(), CreatureAI::State::Attack) << c.name;
        EXPECT_NEAR(gap(), c.distanceAtRest, 0.01f) << c.name;
        EXPECT_GT(nearest, c.distanceAtRest - 0.01f) << c.name << ": never nearer";
        EXPECT_LT(player().hitPoints, 100) << c.name << ": bitten from there";
        if (!c.flying) {
            EXPECT_FLOAT_EQ(obj("Beast")->position().y, 1) << c.name;
        }
        TearDown();
    }
}

// A creature measures to the player's capsule as it is now: shrunk to radius 0.1 and moved
// 0.5 m back by code while the player stands still (no player kit moves it), it is closed in
// on again.
TEST_F(Kits, ACreatureMeasuresToThePlayersCapsuleAsCodeLastLeftIt) {
    start(R"({"objects": [
      {"name": "Player", "tag": "Player", "position": [0, 1, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 2}]},
      {"name": "Beast", "position": [0, 1, 4.5], "components": [
        {"type": "CreatureAI", "attackRange": 2}]}]})");
    frames(120);
    ASSERT_NEAR(obj("Beast")->position().z, 0.4f + 2, 0.01f);
    auto* capsule = comp<eng::CapsuleCollider>("Player");
    capsule->radius = 0.1f;
    capsule->center = {0, 0, -0.5f};
    frames(60);
    EXPECT_NEAR(obj("Beast")->position().z, -0.5f + 0.1f + 2, 0.01f);
    EXPECT_EQ(beast().state(), CreatureAI::State::Attack);
}

// --- the player ------------------------------------------------------------------------

TEST_F(Kits, ThePlayerWalksFromTheAxesRelativeToItsYawOnTheGround) {
    struct Case {
        float yaw, vertical, horizontal;
        eng::Vec3 expected;  // after one second at walk speed 5
    };
    // Yaw 90 turns forward from +z to +x. With both axes at 1 the direction is brought back to
    // length 1, so the player covers 5 * 0.7071 on each axis and not 5 on both.
    const Case cases[] = {
        {0, 1, 0, {0, 1, 5}},
        {90, 1, 0, {5, 1, 0}},
        {0, 0, -1, {-5, 1, 0}},
        {0, 1, 1, {5 * 0.7071f, 1, 5 * 0.7071f}},
    };
    for (const Case& c : cases) {
        start(arena(R"("position": [0, 1, 60])"));
        frames(1);
        // The view also looks 30 degrees up or down, to show that pitch neither slows the walk nor
        // lifts the player. The creature stands 60 m off and stays out of it.
        player().setView(c.yaw, 30);
        // An axis override is set once and holds through all 60 frames.
        engine->input().setAxisOverride("Vertical", c.vertical);
        engine->input().setAxisOverride("Horizontal", c.horizontal);
        frames(60);
        eng::Vec3 p = obj("Player")->position();
        EXPECT_NEAR(p.x, c.expected.x, 0.01f) << c.yaw << " " << c.vertical << " " << c.horizontal;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 0.01f) << c.yaw << " " << c.vertical << " " << c.horizontal;
        TearDown();
    }
}

TEST_F(Kits, SetViewTurnsThePlayerAndPitchesTheCamera) {
    start(arena());
    frames(1);
    player().setView(90, 20);
    // The two angles are split over two objects: yaw turns the body, pitch only tilts the camera.
    // The camera is a child of the body, so its rotation in the scene has both.
    EXPECT_NEAR(obj("Player")->rotation().yaw(), 90, 1e-3f);
    EXPECT_NEAR(obj("Player")->rotation().pitch(), 0, 1e-3f);
    EXPECT_NEAR(obj("Main Camera")->rotation().yaw(), 90, 1e-3f);
    EXPECT_NEAR(obj("Main Camera")->rotation().pitch(), 20, 1e-3f);
    // At yaw 90 the level part of the view points along +x, and a pitch of 20 shortens it to cos
    // 20, about 0.94.
    EXPECT_NEAR(player().viewDirection().x, std::cos(20 * eng::kDegToRad), 1e-4f);
    // 120 lies past the limit and must be cut to kMaxPitch; otherwise the view would tip over
    // backwards.
    player().setView(0, 120);
    EXPECT_FLOAT_EQ(player().pitch(), FirstPersonPlayer::kMaxPitch);
}

TEST_F(Kits, MouseLookUsesTheCameraLookStatics) {
    start(arena());
    ASSERT_TRUE(eng::statics().contains("CameraLook.sensitivity"));
    ASSERT_TRUE(eng::statics().contains("CameraLook.smoothSpeed"));
    EXPECT_FLOAT_EQ(eng::kits::CameraLook::sensitivity, 4);
    EXPECT_FLOAT_EQ(eng::kits::CameraLook::smoothSpeed, 0.35f);
    frames(1);
    // At smoothSpeed 1 the view reaches its goal in the same frame. With sensitivity 4 a mouse
    // delta of 10 turns 4 degrees and one of -5 gives -2.
    eng::kits::CameraLook::smoothSpeed = 1;
    frameWith([](eng::Input& in) { in.addMouseDelta({10, -5, 0}); });
    EXPECT_NEAR(player().yaw(), 4, 1e-4f);
    EXPECT_NEAR(player().pitch(), -2, 1e-4f);

    // The goal is kept apart from the shown angle. This delta moves the goal from 4 to 8 and the
    // first frame goes half of the way, to 6. Each later frame halves what is left, so 30 more
    // frames bring it within the tolerance with no further input.
    eng::kits::CameraLook::smoothSpeed = 0.5f;
    frameWith([](eng::Input& in) { in.addMouseDelta({10, 0, 0}); });
    EXPECT_NEAR(player().yaw(), 6, 1e-4f) << "half of the way to 8";
    frames(30);
    EXPECT_NEAR(player().yaw(), 8, 1e-3f);
}

TEST_F(Kits, TheUseRayReportsWhatItRestsOnAfterTheFrameBegins) {
    start(arena(R"("position": [0, 1, 40])", R"(,
  {"name": "Crate", "position": [0, 1.6, 2], "components": [{"type": "BoxCollider"}]})"));
    frames(1);
    // The starting call comes once, before the first frame call, and the ray is reported after the
    // frame has begun. The crate is at y 1.6, the height of the camera (1 + 0.6).
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"starting", "frame", "use Crate"}));
    EXPECT_EQ(player().useTarget(), obj("Crate"));
    hooks.calls.clear();
    // Turning round takes the ray off the crate. The crate is then put back in the line of sight,
    // but 4 m away, where useReach 3 does not get to it.
    player().setView(180, 0);
    frames(1);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"frame", "use none"}));
    obj("Crate")->setPosition({0, 1.6f, -4});
    frames(1);
    EXPECT_EQ(hooks.calls.back(), "use none") << "beyond the reach";
}

TEST_F(Kits, DamageAndHealingStayWithinTheirBounds) {
    // The creature is placed out of sight at 40 m, so its bites cannot disturb the player's hit
    // points.
    start(arena(R"("position": [0, 1, 40])"));
    frames(1);
    player().takeDamage(30, nullptr, true);
    // 70 + 50 would be 120, so healing stops at 100. Damage stops at 0 in the same way: 130 from
    // 100 does not leave -30.
    player().heal(50);
    EXPECT_EQ(player().hitPoints, 100);
    player().takeDamage(130, obj("Beast"), false);
    EXPECT_EQ(player().hitPoints, 0);
    EXPECT_TRUE(player().dead());
    player().heal(50);
    EXPECT_EQ(player().hitPoints, 0) << "the dead are not healed";
}

TEST_F(Kits, DeathFadesOverGameTimeThenReloadsTheScene) {
    start(arena(R"("position": [0, 1, 40])"));
    frames(1);
    // The count already includes the first load, so the test compares with this number and not
    // with a fixed one.
    const uint64_t loads = engine->sceneLoadCount();
    engine->find("Player")->get<FirstPersonPlayer>()->receiveDamage(100, nullptr, true);
    EXPECT_TRUE(player().dead());
    EXPECT_FLOAT_EQ(player().fade(), 0);
    // 36 frames are 0.6 s and half of the fade, so the whole fade takes 1.2 s or 72 frames.
    frames(36);
    EXPECT_NEAR(player().fade(), 0.5f, 1e-3f);
    engine->time().setTimeScale(0);
    frames(200);
    EXPECT_NEAR(player().fade(), 0.5f, 1e-3f) << "a paused game holds the fade";
    EXPECT_EQ(engine->sceneLoadCount(), loads);
    engine->time().setTimeScale(1);
    // 36 frames of fade passed before the pause, which added none. These 35 make 71, one short of
    // the end, and the next frame reloads the scene.
    frames(35);
    EXPECT_EQ(engine->sceneLoadCount(), loads);
    frames(1);
    EXPECT_EQ(engine->sceneLoadCount(), loads + 1);
    // player() finds the component anew here; a reference taken before the reload would point at a
    // destroyed player.
    EXPECT_EQ(player().hitPoints, 100) << "a fresh player in the reloaded scene";
    EXPECT_FALSE(player().dead());
}

// --- weapons ---------------------------------------------------------------------------

TEST_F(Kits, AShotHandsDamageToTheCreatureInFront) {
    start(arena());
    frames(1);
    rifle().setTriggerHeld(true);
    // The trigger is held for a single frame, so one shot goes off: 100 - 25 = 75, and the
    // magazine drops from 3 to 2.
    frames(1);
    rifle().setTriggerHeld(false);
    EXPECT_EQ(beast().hitPoints, 75) << "the hit lands on the creature's child collider";
    EXPECT_EQ(rifle().cartridges, 2);
    // At fire rate 10 shots are six frames apart. Without this wait the second shot would not be
    // due yet. It is fired to the side, hits nothing and still costs a cartridge.
    frames(6);
    player().setView(90, 0);
    rifle().setTriggerHeld(true);
    frames(1);
    EXPECT_EQ(beast().hitPoints, 75);
    EXPECT_EQ(rifle().cartridges, 1);
}

TEST_F(Kits, ShotsPassThroughACreatureThatIsAlreadyDead) {
    start(arena(R"("position": [0, 1, 10])", R"(,
  {"name": "Second", "position": [0, 1, 14], "components": [{"type": "CreatureAI"}], "children": [
    {"name": "Body2", "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]}]})"));
    frames(1);
    // The dead creature stays in the scene for two seconds with its collider, right in the line
    // between the rifle and Second. The shot must go on through it and take 25 from the one
    // behind.
    beast().receiveDamage(100, nullptr, false);
    EXPECT_FALSE(beast().takesDamage());
    rifle().setTriggerHeld(true);
    frames(1);
    EXPECT_EQ(comp<CreatureAI>("Second")->hitPoints, 75) << "the body waiting to go stops nothing";
}

TEST_F(Kits, FiringKeepsTheFireRateAndReloadsAnEmptyMagazine) {
    start(arena(R"("position": [0, 1, 40])"));
    PlayerWeapon& w = rifle();
    // A large magazine keeps a reload from interrupting the sixty frames over which the rate is
    // counted.
    w.magazineSize = w.cartridges = 100;
    frames(1);
    w.setTriggerHeld(true);
    frames(60);
    EXPECT_EQ(w.shotsFired(), 10u) << "ten shots in one second at fire rate 10";
    w.setTriggerHeld(false);
    // Lets the interval after the last shot run out, so that the next series begins on its first
    // frame.
    frames(10);

    w.cartridges = 3;
    w.magazineSize = 3;
    w.setTriggerHeld(true);
    frames(13);  // shots in frames 1, 7 and 13
    w.setTriggerHeld(false);
    EXPECT_EQ(w.cartridges, 0);
    EXPECT_TRUE(w.reloading()) << "an empty magazine reloads by itself";
    // reloadTime 0.5 is 30 frames, counted from the frame of the last shot: still reloading after
    // 29, done after one more. The three rounds come out of the spare ones, 5 - 3 = 2.
    frames(29);
    EXPECT_TRUE(w.reloading());
    frames(1);
    EXPECT_FALSE(w.reloading()) << "half a second later";
    EXPECT_EQ(w.cartridges, 3);
    EXPECT_EQ(w.ammoCount, 2);
    w.setTriggerHeld(false);
    frameWith([](eng::Input& in) { in.setMouseButton(0, true); });
    frameWith([](eng::Input& in) { in.setMouseButton(0, false); });
    EXPECT_EQ(w.cartridges, 2) << "mouse button 0 fires too";

    // A reload by key tops up only what is missing. One round moves over, so the magazine goes
    // from 2 to 3 and the spare rounds from 2 to 1; the 40 frames outlast the reload.
    frameWith([](eng::Input& in) { in.setKey(eng::Key::R, true); });
    frameWith([](eng::Input& in) { in.setKey(eng::Key::R, false); });
    frames(40);
    EXPECT_EQ(w.cartridges, 3);
    EXPECT_EQ(w.ammoCount, 1);
    nlohmann::json entry;
    w.dumpState(entry);
    EXPECT_EQ(entry["cartridges"], 3);
    EXPECT_EQ(entry["ammo"], 1);
}

TEST_F(Kits, NumberKeysSelectAWeaponThePlayerHas) {
    start(arena());
    frames(1);
    // A press takes two frames, one down and one up, so the key is released before the next one is
    // pressed.
    auto press = [this](eng::Key k) {
        frameWith([k](eng::Input& in) { in.setKey(k, true); });
        frameWith([k](eng::Input& in) { in.setKey(k, false); });
    };
    press(eng::Key::Digit3);  // not owned
    EXPECT_TRUE(obj("Rifle")->activeSelf());
    press(eng::Key::Digit2);
    EXPECT_FALSE(obj("Rifle")->activeSelf());
    EXPECT_TRUE(obj("Pistol")->activeSelf());
    press(eng::Key::Digit1);
    EXPECT_TRUE(obj("Rifle")->activeSelf());
    EXPECT_FALSE(obj("Pistol")->activeSelf());
    // The list also holds weapons that are inactive or not owned, so its size says nothing about
    // what the player can select.
    EXPECT_EQ(PlayerWeapon::weaponsOf(player()).size(), 3u);
}

TEST_F(Kits, ScorePopupsAreRecordedWithTheirGameTime) {
    start(arena());
    frames(30);
    eng::kits::showScorePopup(*engine, "30 coins");
    ASSERT_EQ(eng::kits::scorePopups().size(), 1u);
    EXPECT_EQ(eng::kits::scorePopups()[0].message, "30 coins");
    // 30 frames at 1/60 s are half a second of game time.
    EXPECT_NEAR(eng::kits::scorePopups()[0].gameTime, 0.5, 1e-6);
    // One popup is already there, so this goes past the limit by six. The list must stay at its
    // maximum size and not grow with every message.
    for (size_t i = 0; i < eng::kits::kMaxScorePopups + 5; ++i)
        eng::kits::showScorePopup(*engine, "x");
    EXPECT_EQ(eng::kits::scorePopups().size(), eng::kits::kMaxScorePopups);
    eng::kits::clearScorePopups();
    EXPECT_TRUE(eng::kits::scorePopups().empty());

    // The next engine in the same process (the runner's tests play run after run) starts with
    // none of the last one's: their times are another clock's and its dump would list them.
    eng::kits::showScorePopup(*engine, "30 coins");
    // TearDown is not used here because it clears the popups itself, and the check below would
    // then prove nothing. Physics goes first, since it was built on the engine.
    physics.reset();
    engine.reset();
    start(arena());
    EXPECT_TRUE(eng::kits::scorePopups().empty());
}

}  // namespace

// --- crowds ----------------------------------------------------------------------------

namespace {

// Places one instance of its template on its first frame.
class Spawner : public eng::Component {
public:
    // The scene fills in what and at by their registered names. what names a template of the
    // test's content and must be set before the first frame, because onFrame uses it without a
    // null check.
    const eng::ObjectTemplate* what = nullptr;
    eng::Vec3 at;
    bool done = false;
    // Components run in scene order, so an object placed between two creatures makes the newcomer
    // after the first has had its turn and before the second.
    void onFrame() override {
        if (!done) engine().instantiate(*what, at, eng::Quat::identity());
        done = true;
    }
};

class Crowds : public testing_support::EngineFixture {
protected:
    void registerTypes(eng::Registry& r) override {
        r.add<Spawner>("Spawner").field("what", &Spawner::what).field("at", &Spawner::at);
    }
};

// Creatures keep apart through a grid filled once a frame (here by Early, first in scene
// order); one made later in the frame must reach it at once, so Late, 0.6 m from the
// newcomer, gives way that same frame. No player and no speed: only the parting moves them.
TEST_F(Crowds, ACreatureMadeDuringTheFrameIsKeptApartFromInThatFrame) {
    const std::string still = R"({"type": "CreatureAI", "speed": 0})";
    start(R"({"objects": [
      {"name": "Early", "position": [-20, 1, 20], "components": [)" +
              still + R"(]},
      {"name": "Spawner", "components": [
        {"type": "Spawner", "what": "Newcomer", "at": [20.6, 1, 20]}]},
      {"name": "Late", "position": [20, 1, 20], "components": [)" +
              still + R"(]}
    ]})",
          {{"Newcomer", R"({"object": {"name": "Newcomer", "components": [)" + still + "]}}"}});
    frames(1);
    ASSERT_NE(obj("Newcomer(Clone)"), nullptr);
    // Pushed by the overlap (1.2 - 0.6 m) times the share of it undone in one frame (6/60).
    EXPECT_NEAR(obj("Late")->position().x, 20 - 0.06f, 1e-4f);
    // Early is some 40 m away from the others, so nothing may push it.
    EXPECT_FLOAT_EQ(obj("Early")->position().x, -20);
}

// The grid keeps its cells from frame to frame and only moves the creatures that moved. Here
// 60 pairs of still creatures, each pair 0.6 m apart along x and far from the others, are
// carried off by other code between frames: every other pair each frame, 100 m at a time,
// until the grid holds so many cells that it starts afresh. Both of every pair, carried or
// left, give way to each other in every frame.
TEST_F(Crowds, PairsCarriedFarByOtherCodeKeepPartingAsTheGridFillsAndStartsAfresh) {
    constexpr int kCreatures = 120;
    std::string scene = R"({"objects": [)";
    for (int i = 0; i < kCreatures; ++i)
        scene += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) +
                 R"(", "position": [)" + std::to_string(10 * (i / 2) + 0.6f * (i % 2)) +
                 R"(, 1, 0], "components": [{"type": "CreatureAI", "speed": 0}]})";
    start(scene + "]}");
    std::vector<eng::SceneObject*> c;
    for (int i = 0; i < kCreatures; ++i)
        c.push_back(obj("C" + std::to_string(i)));
    for (int round = 0; round < 16; ++round) {
        std::vector<float> x;
        for (eng::SceneObject* o : c)
            x.push_back(o->position().x);
        frames(1);
        for (int i = 0; i < kCreatures; ++i) {
            const float moved = c[i]->position().x - x[i];
            // The first of a pair gives way towards -x, the second towards +x.
            EXPECT_GT(i % 2 ? moved : -moved, 1e-3f) << "C" << i << ", round " << round;
        }
        for (int i = 2 * (round % 2); i < kCreatures; i += 4)
            for (int k = 0; k < 2; ++k)
                c[i + k]->setPosition(c[i + k]->position() + eng::Vec3{0, 0, 100});
    }
}

// A pack closing in from one side presses on its front row, but the parting pushes never
// press one into the player's body, nearer than attackRange 2 from its capsule (radius 0.4
// about the y axis).
TEST_F(Crowds, APackClosingInPressesNoneIntoThePlayer) {
    // The player here is only a tag and a capsule. Without a FirstPersonPlayer it cannot die from
    // the bites, so no death reloads the scene during the long run.
    std::string scene = R"({"objects": [
      {"name": "Player", "tag": "Player", "position": [0, 1, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 2}]})";
    // Sixteen creatures in three columns at x -0.3, 0 and 0.3, from z 5 to 12.5 in steps of 0.5.
    // They start nearer to each other than the 1.2 m at which creatures push apart, so there is
    // pressure from the beginning. They share one name, so the test walks CreatureAI::all() to
    // reach them.
    for (int i = 0; i < 16; ++i)
        scene += R"(, {"name": "Beast", "position": [)" + std::to_string(0.3f * (i % 3) - 0.3f) +
                 ", 1, " + std::to_string(5 + 0.5f * i) +
                 R"(], "components": [{"type": "CreatureAI", "attackRange": 2}]})";
    start(scene + "]}");
    float nearest = 100;
    // Ten seconds, checked after every frame, since a push that the next frame undoes would not
    // show at the end.
    for (int f = 0; f < 600; ++f) {
        frames(1);
        for (const CreatureAI* c : CreatureAI::all()) {
            const eng::Vec3 p = c->object().position();
            // The capsule stands upright on the y axis, so the distance from its surface is the
            // distance across the ground less the radius 0.4.
            nearest = std::min(nearest, std::hypot(p.x, p.z) - 0.4f);
        }
    }
    EXPECT_GT(nearest, 2 - 0.01f);
    int biting = 0;
    for (const CreatureAI* c : CreatureAI::all())
        biting += c->state() == CreatureAI::State::Attack;
    // Keeping everyone far away would also satisfy the distance check. This one makes sure that
    // the front row still gets into reach.
    EXPECT_GE(biting, 3) << "the front row bites";
}

}  // namespace

// --- tween -----------------------------------------------------------------------------

namespace {

// Counts the arrival notices it is sent.
class Arrivals : public eng::Component {
public:
    int done = 0;
    void Done() { ++done; }
};

class TweenKit : public testing_support::EngineFixture {
protected:
    void registerTypes(eng::Registry& r) override {
        // The handler is found by this name, which has to match the text a test passes to
        // Tween::moveTo.
        r.add<Arrivals>("Arrivals").handler("Done", &Arrivals::Done);
    }
    void SetUp() override {
        // Watcher carries two listeners, to show that a notice goes to each component and not just
        // to the first. Deaf has none.
        start(R"({"objects": [
  {"name": "Mover", "position": [0, 0, 0]},
  {"name": "Watcher", "components": [{"type": "Arrivals"}, {"type": "Arrivals"}]},
  {"name": "Deaf"}]})");
    }
    // Hides the base version that returns a pointer. The name must exist: there is no null check,
    // so do not use it for an object that was destroyed.
    eng::SceneObject& obj(const std::string& n) { return *engine->scene().findAny(n); }
};

// A paused game still moves what the menus move: a metre a second takes a second of real
// time, in a straight line, and each listening component hears the arrival once.
TEST_F(TweenKit, MovesInRealTimeAtItsSpeedAndTellsEveryComponentOnArrival) {
    // The tween must not depend on game time, so the whole move runs with the game stopped.
    engine->time().setTimeScale(0);
    auto& t = eng::kits::Tween::moveTo(obj("Mover"), {2, 0, 0}, 1, &obj("Watcher"), "Done");
    // One second at 1 m/s puts the mover halfway, at x 1. The 61 frames that follow are one more
    // than the second metre needs, so rounding cannot leave the arrival a frame late.
    frames(60);
    EXPECT_NEAR(obj("Mover").position().x, 1, 1e-3);
    EXPECT_TRUE(t.moving());
    frames(61);
    EXPECT_FALSE(t.moving());
    EXPECT_FLOAT_EQ(obj("Mover").position().x, 2);
    for (Arrivals* a : obj("Watcher").getAll<Arrivals>())
        EXPECT_EQ(a->done, 1);
    // The counter is read again later, because an arrival that was announced on every further
    // frame would pass the first check.
    frames(10);
    EXPECT_EQ(obj("Watcher").get<Arrivals>()->done, 1);
}

TEST_F(TweenKit, ANewMoveReplacesTheOldAndAnArrivalNobodyHearsIsSilent) {
    eng::kits::Tween::moveTo(obj("Mover"), {5, 0, 0}, 2, &obj("Watcher"), "Done");
    // After half a second at 2 m/s the mover is near x 1 and far from its goal of 5. Had the old
    // move gone on, 30 more frames would take it to about 2.
    frames(30);
    eng::kits::Tween::moveTo(obj("Mover"), {1, 0, 0}, 10, &obj("Deaf"), "Done");
    EXPECT_EQ(obj("Mover").getAll<eng::kits::Tween>().size(), 1u);
    // Drops what was logged up to here, so the check below sees only lines from the arrival that
    // nobody hears.
    log.clear();
    frames(30);
    EXPECT_FLOAT_EQ(obj("Mover").position().x, 1);
    EXPECT_EQ(obj("Watcher").get<Arrivals>()->done, 0) << "the replaced move never arrives";
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    // A listener gone before the arrival is not called.
    eng::kits::Tween::moveTo(obj("Mover"), {0, 0, 0}, 1, &obj("Watcher"), "Done");
    // The listener goes while the move is still under way: 1 m at 1 m/s takes 60 frames, and 90
    // are run. The tween has to notice that its target is gone and still bring the mover to x 0.
    engine->destroy(&obj("Watcher"));
    frames(90);
    EXPECT_FLOAT_EQ(obj("Mover").position().x, 0);
}

}  // namespace
