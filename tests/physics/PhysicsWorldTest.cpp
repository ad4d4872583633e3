/*
 * Exercises a PhysicsWorld directly, with no engine or scene around it. Small builders fill a
 * BodyDesc, the world turns it into a BodyId, and a test then moves time on with step() and reads
 * back poses, velocities, ray hits, overlaps and contact events. Events pile up inside the world
 * until takeEvents() hands them over, so a test drains the ones from its setup before the part it
 * measures. Ids grow in the order bodies are added, and the expected event pairs and sorted lists
 * depend on that, so reordering the add() calls changes what a test should see.
 */
#include "eng/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

using namespace eng;
using Kind = ContactEvent::Kind;

namespace {

// One displayed frame at 60 per second. The world divides time into substeps of its own
// (PhysicsWorld::kSubstep), so a step of this length may run more than one of them.
constexpr float kFrame = 1.0f / 60.0f;

// `half` holds half extents: box({0, -0.5, 0}, {50, 0.5, 50}) spans y from -1 to 0. The default
// mass of 0 makes a static body, so a test that wants the box to fall must pass a mass.
BodyDesc box(Vec3 position, Vec3 half, float mass = 0) {
    BodyDesc d;
    d.shape = Shape::box(half);
    d.position = position;
    d.mass = mass;
    return d;
}

// As with box(), leaving the mass out gives a ball that hangs where it is put.
BodyDesc sphere(Vec3 position, float radius, float mass = 0) {
    BodyDesc d;
    d.shape = Shape::sphere(radius);
    d.position = position;
    d.mass = mass;
    return d;
}

// The height counts both round ends, so this body reaches 0.9 m above and below its position and
// 0.4 m to each side. It moves only when a test sets its pose.
BodyDesc kinematicCapsule(Vec3 position) {
    BodyDesc d;
    d.shape = Shape::capsule(0.4f, 1.8f);
    d.position = position;
    d.kinematic = true;
    return d;
}

// Inherits mass 0 from box(), so the volume stays in place and reports what enters it without
// stopping it.
BodyDesc triggerBox(Vec3 position, Vec3 half) {
    BodyDesc d = box(position, half);
    d.trigger = true;
    return d;
}

class PhysicsWorldTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no bodies, pending events or
    // leftover time pass from one test to the next.
    PhysicsWorld world;

    // A static floor whose top face is y = 0.
    BodyId addGround() { return world.add(box({0, -0.5f, 0}, {50, 0.5f, 50})); }

    // Steps whole frames: 0.5 s becomes 30 steps. The quotient is rounded because float division
    // can land just below a whole number, and truncating would then lose a frame. Events are not
    // taken here, so those of the whole run are waiting for the caller afterwards.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i)
            world.step(kFrame);
    }
};

// --- Falling and resting --------------------------------------------------------------

struct RestCase {
    const char* name;
    // Also supplies the expected x and z, since the body should come straight down.
    BodyDesc desc;
    float restY;  // expected height of the object's position
};

class RestTest : public PhysicsWorldTest, public ::testing::WithParamInterface<RestCase> {};

// Four seconds cover the fall and the settling. The low speed check matters as much as the height:
// a body still bouncing or sliding could pass through the right height by chance.
TEST_P(RestTest, FallsOntoTheGroundAndRests) {
    addGround();
    BodyId id = world.add(GetParam().desc);
    run(4.0f);
    Vec3 p = world.position(id);
    EXPECT_NEAR(p.y, GetParam().restY, 0.03f);
    EXPECT_NEAR(p.x, GetParam().desc.position.x, 0.01f);
    EXPECT_NEAR(p.z, GetParam().desc.position.z, 0.01f);
    EXPECT_LT(world.velocity(id).length(), 0.05f);
}

// The ball's centre is 0.5 above the object's position. Resting on y = 0 with radius 0.5 the
// centre is at 0.5, so the object itself ends at 0, which is the restY of this case.
BodyDesc withOffset() {
    BodyDesc d = sphere({1, 4, 2}, 0.5f, 1);
    d.centerOffset = {0, 0.5f, 0};  // the object sits at the bottom of its ball
    return d;
}

// A quarter turn about z lays the capsule's long axis along x. It therefore rests on its side with
// its centre one radius, 0.3, above the floor, and not at half its height, 1.0.
BodyDesc lyingCapsule() {
    BodyDesc d;
    d.shape = Shape::capsule(0.3f, 2.0f);
    d.position = {0, 3, 0};
    d.rotation = Quat::axisAngle({0, 0, 1}, 90);
    d.mass = 2;
    return d;
}

// The lambda turns each case's name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, RestTest,
                         ::testing::Values(RestCase{"box", box({0, 5, 0}, {0.5f, 0.5f, 0.5f}, 1),
                                                    0.5f},
                                           RestCase{"sphere", sphere({3, 2, 0}, 0.3f, 1), 0.3f},
                                           RestCase{"capsule", lyingCapsule(), 0.3f},
                                           RestCase{"centerOffset", withOffset(), 0.0f}),
                         [](const auto& c) { return std::string(c.param.name); });

// The comparison is exact on purpose: gravity must not shift these bodies by even a rounding
// error.
TEST_F(PhysicsWorldTest, StaticAndKinematicBodiesStayPut) {
    BodyId wall = world.add(box({0, 5, 0}, {1, 1, 1}));
    BodyId mover = world.add(kinematicCapsule({3, 5, 0}));
    run(1.0f);
    EXPECT_EQ(world.position(wall), (Vec3{0, 5, 0}));
    EXPECT_EQ(world.position(mover), (Vec3{3, 5, 0}));
}

// Covers two ways of losing support: the floor is disabled, the platform is moved away. A sleeping
// body is not simulated, so unless both changes wake what rests on them, the crates would hang in
// the air.
TEST_F(PhysicsWorldTest, BodiesRestingOnSomethingThatLeavesFallAgain) {
    BodyId floor = addGround();
    BodyId a = world.add(box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 1));
    BodyId platform = world.add(box({10, 0.9f, 0}, {1, 0.1f, 1}));
    BodyId b = world.add(box({10, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, 1));
    run(5.0f);  // long enough for both to fall asleep
    // Makes sure the crate really stood on the platform (top at 1.0, plus half its size) before
    // that is taken away.
    ASSERT_NEAR(world.position(b).y, 1.5f, 0.03f);

    world.setEnabled(floor, false);
    // The floor also lies under the platform, but it is already disabled, so nothing catches the
    // second crate either. Each crate then has to drop at least a metre in the half second that
    // follows.
    world.setPose(platform, {10, -20, 0}, {});
    run(0.5f);
    EXPECT_LT(world.position(a).y, -0.5f);
    EXPECT_LT(world.position(b).y, 0.5f);
}

// A static body moved a little keeps its broadphase box (which has room for such moves), but
// a sleeping body resting on it still wakes and follows it down, step after step.
TEST_F(PhysicsWorldTest, ABodyRestingOnAStaticBodyLoweredALittleFollowsItDown) {
    // The platform's top is at 0.9 + 0.1 = 1.0, so the crate's centre rests at 1.5.
    BodyId platform = world.add(box({0, 0.9f, 0}, {1, 0.1f, 1}));
    BodyId crate = world.add(box({0, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, 1));
    run(5.0f);  // long enough to fall asleep
    ASSERT_NEAR(world.position(crate).y, 1.5f, 0.03f);
    for (int i = 1; i <= 4; ++i) {
        // Each move is 5 cm and the tolerance below is 3 cm, so a crate that fails to follow even
        // one of the four moves is caught. After the last move it should be near 1.3.
        world.setPose(platform, {0, 0.9f - 0.05f * i, 0}, {});
        run(3.0f);  // asleep again before the next
        EXPECT_NEAR(world.position(crate).y, 1.5f - 0.05f * i, 0.03f) << "lowered " << i;
    }
}

TEST_F(PhysicsWorldTest, KinematicPlatformMovedByPoseCarriesWhatStandsOnIt) {
    // The top face is at 0.25, so the crate starts exactly in contact at 0.75.
    BodyDesc d = box({0, 0, 0}, {3, 0.25f, 3});
    d.kinematic = true;
    BodyId platform = world.add(d);
    BodyId crate = world.add(box({0, 0.75f, 0}, {0.5f, 0.5f, 0.5f}, 1));
    run(0.5f);
    float x = 0;
    for (int i = 0; i < 60; ++i) {
        x += kFrame;  // 1 m/s along +x
        // The pose is set before the step so that the step carries the platform there. Moving 1/60
        // m in 1/60 s is what gives it the velocity of 1 m/s checked below, and that velocity is
        // what friction passes on to the crate.
        world.setPose(platform, {x, 0, 0}, {});
        world.step(kFrame);
    }
    EXPECT_NEAR(world.velocity(platform).x, 1.0f, 0.01f);
    // Friction brings it up to speed within the second; a still platform would leave it.
    EXPECT_GT(world.position(crate).x, 0.6f);
    EXPECT_NEAR(world.velocity(crate).x, 1.0f, 0.05f);
    EXPECT_NEAR(world.position(crate).y, 0.75f, 0.05f);
}

// --- Collisions -----------------------------------------------------------------------

TEST_F(PhysicsWorldTest, LandingReportsCollisionEnterOnceAndLiftingReportsExit) {
    // Added before the crate, so it has the lower id and is `a` in the pair.
    BodyId ground = addGround();
    BodyId crate = world.add(box({0, 2, 0}, {0.5f, 0.5f, 0.5f}, 1));
    std::vector<ContactEvent> all;
    for (int i = 0; i < 120; ++i) {
        world.step(kFrame);
        for (const ContactEvent& e : world.takeEvents())
            all.push_back(e);
    }
    // Two seconds include the fall and a long rest, so a single event means that neither lasting
    // contact nor settling is reported again.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].kind, Kind::CollisionEnter);
    EXPECT_EQ(all[0].a, ground);
    EXPECT_EQ(all[0].b, crate);
    // The contact point lies on the floor's top face, somewhere beneath the crate's half width.
    EXPECT_NEAR(all[0].point.y, 0.0f, 0.05f);
    EXPECT_LE(std::abs(all[0].point.x), 0.5f);

    // Lifted 4.5 m clear of its resting place, so a single step is enough to end the contact and
    // far too short to land again.
    world.setPose(crate, {0, 5, 0}, {});
    world.step(kFrame);
    auto events = world.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::CollisionExit);
}

TEST_F(PhysicsWorldTest, BodiesThatCannotMoveEachOtherNeverCollide) {
    // Overlapping static/static, static/kinematic and kinematic/kinematic pairs.
    world.add(box({0, 0, 0}, {1, 1, 1}));
    // Every pair here overlaps from the start, so an event would show up in the first step if a
    // collision did not need at least one body that can be pushed.
    world.add(box({0.5f, 0, 0}, {1, 1, 1}));
    world.add(kinematicCapsule({0, 0.5f, 0}));
    world.add(kinematicCapsule({0, 0.6f, 0.2f}));
    run(0.5f);
    EXPECT_TRUE(world.takeEvents().empty());
}

// The exits must come from setEnabled() and remove() themselves. No step runs between those calls
// and takeEvents(), so a caller can react before the next frame.
TEST_F(PhysicsWorldTest, DisablingOrRemovingATouchingBodyReportsTheExitAtOnce) {
    BodyId ground = addGround();
    BodyId a = world.add(box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 1));
    BodyId b = world.add(box({3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 1));
    run(0.5f);
    // The two landings. Taking them here leaves only the exits for the next call.
    ASSERT_EQ(world.takeEvents().size(), 2u);

    world.setEnabled(a, false);
    world.remove(b);
    auto events = world.takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::CollisionExit);
    EXPECT_EQ(events[0].a, ground);
    EXPECT_EQ(events[0].b, a);
    EXPECT_EQ(events[1].b, b);
    // remove() forgets the id, whereas a disabled body keeps its id and can come back.
    EXPECT_FALSE(world.contains(b));

    // Disabling ended the old contact, so the crate counts as landing anew even though it has not
    // moved.
    world.setEnabled(a, true);
    run(0.1f);
    events = world.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::CollisionEnter);
}

// A few landings or many (a heap of debris), the later crates from lower down so that they
// land first: each crate's landing is reported once, and the ground leaving reports every
// exit at once, in id order.
TEST_F(PhysicsWorldTest, EveryLandingOfACrowdIsReportedOnceAndEveryExitWhenTheGroundGoes) {
    for (int crates : {3, 40}) {
        // A world of its own for each round; the fixture's would still hold the crates of the
        // round before.
        PhysicsWorld w;
        BodyId ground = w.add(box({0, -0.5f, 0}, {50, 0.5f, 50}));
        std::vector<BodyId> ids;
        // Eight crates to a row, 2 m apart, so these 1 m crates never touch one another and each
        // event involves the ground. Starting heights differ by 5 cm, from 0.6 for the first to
        // 2.55 for the fortieth, which spreads the landings over many steps.
        for (int i = 0; i < crates; ++i)
            ids.push_back(w.add(
                box({2.0f * (i % 8), 0.6f + 0.05f * i, 2.0f * (i / 8)}, {0.5f, 0.5f, 0.5f}, 1)));
        std::map<BodyId, int> landings;
        for (int i = 0; i < 120; ++i) {
            w.step(kFrame);
            for (const ContactEvent& e : w.takeEvents()) {
                EXPECT_EQ(e.kind, Kind::CollisionEnter) << crates;
                EXPECT_EQ(e.a, ground) << crates;
                ++landings[e.b];
            }
        }
        // The size check shows that each crate landed and nothing else did; the loop after it
        // shows that none landed twice.
        ASSERT_EQ(landings.size(), ids.size()) << crates;
        for (BodyId id : ids)
            EXPECT_EQ(landings[id], 1) << crates << " crates, body " << id;
        // One call ends all the contacts together. `ids` is in ascending order because that is how
        // the crates were added, so comparing index by index checks the order of the exits too.
        w.setEnabled(ground, false);
        const std::vector<ContactEvent> exits = w.takeEvents();
        ASSERT_EQ(exits.size(), ids.size()) << crates;
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(exits[i].kind, Kind::CollisionExit) << crates;
            EXPECT_EQ(exits[i].b, ids[i]) << crates;
        }
    }
}

// --- Triggers -------------------------------------------------------------------------

struct MoverCase {
    const char* name;
    // False gives a static body, since the capsule has no mass.
    bool kinematic;
};

class TriggerMoverTest : public PhysicsWorldTest,
                         public ::testing::WithParamInterface<MoverCase> {};

// The player is moved by setting its pose; whether its body is kinematic or static, the
// volume must notice it.
TEST_P(TriggerMoverTest, BodyMovedInAndOutByPoseEntersAndExits) {
    // The volume spans x from 8 to 12, so the player starts well outside and x = 10.5 is well
    // within.
    BodyId volume = world.add(triggerBox({10, 1, 0}, {2, 1, 2}));
    BodyDesc d = kinematicCapsule({0, 1, 0});
    d.kinematic = GetParam().kinematic;
    BodyId player = world.add(d);
    run(0.1f);
    EXPECT_TRUE(world.takeEvents().empty());

    // A jump of over 10 m in one go: there is no path through the volume's side to detect, only
    // the new overlap.
    world.setPose(player, {10.5f, 1, 0}, {});
    world.step(kFrame);
    auto events = world.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::TriggerEnter);
    EXPECT_EQ(events[0].a, volume);
    EXPECT_EQ(events[0].b, player);
    EXPECT_EQ(world.shapeKind(events[0].b), ShapeKind::Capsule);
    // The reported point only has to be near the player; half a metre covers its radius of 0.4.
    EXPECT_NEAR(events[0].point.x, 10.5f, 0.5f);

    run(0.5f);  // staying inside reports nothing
    EXPECT_TRUE(world.takeEvents().empty());

    world.setPose(player, {0, 1, 0}, {});
    world.step(kFrame);
    events = world.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::TriggerExit);
    EXPECT_EQ(events[0].a, volume);
    EXPECT_EQ(events[0].b, player);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerMoverTest,
                         ::testing::Values(MoverCase{"kinematic", true},
                                           MoverCase{"static", false}),
                         [](const auto& c) { return std::string(c.param.name); });

// A trigger and what it holds often stand still for many steps; a move of either, however
// small, must be seen in the next step.
TEST_F(PhysicsWorldTest, TriggerOrBodyMovedALittleIsMetAgain) {
    // Both bodies are static, so nothing changes between steps except through setPose(), and any
    // pair kept from an earlier step has to be looked at again after such a call.
    BodyId crate = world.add(box({0, 0, 0}, {0.5f, 0.5f, 0.5f}));
    BodyId volume = world.add(triggerBox({5, 0, 0}, {0.5f, 0.5f, 0.5f}));
    // Runs one step and returns only the kinds of its events, checking on the way that each
    // concerns this one pair.
    auto stepKinds = [&] {
        world.step(kFrame);
        std::vector<Kind> kinds;
        for (const ContactEvent& e : world.takeEvents()) {
            EXPECT_EQ(e.a, volume);
            EXPECT_EQ(e.b, crate);
            kinds.push_back(e.kind);
        }
        return kinds;
    };
    EXPECT_TRUE(stepKinds().empty());
    world.setPose(volume, {0.9f, 0, 0}, {});  // the trigger reaches 0.1 m into the crate
    EXPECT_EQ(stepKinds(), (std::vector<Kind>{Kind::TriggerEnter}));
    run(0.2f);
    EXPECT_TRUE(world.takeEvents().empty());
    // The crate's right face moves to 0.39 while the trigger's left face stays at 0.4.
    world.setPose(crate, {-0.11f, 0, 0}, {});  // now 1 cm apart
    EXPECT_EQ(stepKinds(), (std::vector<Kind>{Kind::TriggerExit}));
    EXPECT_TRUE(stepKinds().empty());
    // The trigger's left face is now at 0.2, 19 cm inside the crate. This time the trigger moves
    // and not the crate, so both sides of the pair are tried.
    world.setPose(volume, {0.7f, 0, 0}, {});
    EXPECT_EQ(stepKinds(), (std::vector<Kind>{Kind::TriggerEnter}));
}

TEST_F(PhysicsWorldTest, FallingBodyEntersAndPassesThroughATrigger) {
    // Spans y from 1.5 to 2.5. The ball, radius 0.25, touches it once its centre is below 2.75 and
    // has left it below 1.25.
    BodyId volume = world.add(triggerBox({0, 2, 0}, {1, 0.5f, 1}));
    BodyId ball = world.add(sphere({0, 5, 0}, 0.25f, 1));
    std::vector<ContactEvent> all;
    for (int i = 0; i < 90; ++i) {
        world.step(kFrame);
        for (const ContactEvent& e : world.takeEvents())
            all.push_back(e);
    }
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, Kind::TriggerEnter);
    EXPECT_EQ(all[1].kind, Kind::TriggerExit);
    EXPECT_EQ(all[0].a, volume);
    EXPECT_EQ(all[0].b, ball);
    EXPECT_LT(world.position(ball).y, 1.0f);  // the volume did not stop it
}

TEST_F(PhysicsWorldTest, TriggersDoNotReportEachOther) {
    world.add(triggerBox({0, 0, 0}, {1, 1, 1}));
    BodyId other = world.add(triggerBox({5, 0, 0}, {1, 1, 1}));
    // The volumes now overlap by a wide margin, so only their both being triggers keeps this
    // silent.
    world.setPose(other, {0.5f, 0, 0}, {});
    run(0.1f);
    EXPECT_TRUE(world.takeEvents().empty());
}

TEST_F(PhysicsWorldTest, RemovingABodyInsideATriggerReportsTheExitAtOnce) {
    BodyId volume = world.add(triggerBox({0, 1, 0}, {2, 1, 2}));
    BodyId hostage = world.add(kinematicCapsule({0, 1, 0}));
    BodyId crate = world.add(box({1, 1, 1}, {0.3f, 0.3f, 0.3f}));
    world.step(kFrame);
    // The two entries. The crate is static, yet a trigger reports it as well.
    ASSERT_EQ(world.takeEvents().size(), 2u);

    world.remove(hostage);
    auto events = world.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::TriggerExit);
    EXPECT_EQ(events[0].a, volume);
    EXPECT_EQ(events[0].b, hostage);

    world.step(kFrame);  // the removal is not reported twice
    EXPECT_TRUE(world.takeEvents().empty());

    // Here the trigger goes and its occupant stays; the pair keeps its order, with the volume
    // still as `a`.
    world.remove(volume);  // removing the volume lets go of what it held
    events = world.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::TriggerExit);
    EXPECT_EQ(events[0].a, volume);
    EXPECT_EQ(events[0].b, crate);
}

// The order checked is exits before entries, and within each group by the id of `a`, then of `b`.
// The moves are chosen to tell these rules apart: the player in t1 leaves it for t2, another
// arrives in t1, and the crate leaves the ground.
TEST_F(PhysicsWorldTest, EventsOfOneStepComeInTheDocumentedOrder) {
    BodyId t1 = world.add(triggerBox({0, 0, 0}, {1, 1, 1}));
    BodyId t2 = world.add(triggerBox({10, 0, 0}, {1, 1, 1}));
    BodyId k3 = world.add(kinematicCapsule({0, 0, 0}));
    BodyId k4 = world.add(kinematicCapsule({20, 0, 0}));
    BodyId ground = world.add(box({0, -10.5f, 0}, {5, 0.5f, 5}));
    BodyId crate = world.add(box({0, -9.5f, 0}, {0.5f, 0.5f, 0.5f}, 1));
    run(0.5f);
    ASSERT_EQ(world.takeEvents().size(), 2u);  // k3 in t1, crate on ground

    world.setPose(k3, {10, 0, 0}, {});
    world.setPose(k4, {0, 0, 0}, {});
    world.setPose(crate, {0, -5, 0}, {});
    // A single substep, so that all four changes fall into the same one. A longer step could
    // spread them over several and the order would then say less.
    world.step(PhysicsWorld::kSubstep);
    auto events = world.takeEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].kind, Kind::CollisionExit);
    EXPECT_EQ(events[1].a, ground);
    EXPECT_EQ(events[1].b, crate);
    // With the collision's exit checked, removing it leaves the three trigger events at indexes 0
    // to 2.
    events.erase(events.begin() + 1);
    EXPECT_EQ(events[0].kind, Kind::TriggerExit);
    EXPECT_EQ(events[0].a, t1);
    EXPECT_EQ(events[0].b, k3);
    EXPECT_EQ(events[1].kind, Kind::TriggerEnter);
    EXPECT_EQ(events[1].a, t1);
    EXPECT_EQ(events[1].b, k4);
    EXPECT_EQ(events[2].kind, Kind::TriggerEnter);
    EXPECT_EQ(events[2].a, t2);
    EXPECT_EQ(events[2].b, k3);
}

// --- Ray casts ------------------------------------------------------------------------

class RaycastTest : public PhysicsWorldTest {
protected:
    // Two walls across +z: the near one at z = 5 (front face 4.5), the far one at z = 10.
    BodyId nearWall = 0, farWall = 0;
    // Only the near wall takes the options. The far one stays an ordinary body on the default
    // layer, so a ray that passes the near wall has something to hit, with its front face at 9.5.
    void addWalls(int nearLayer = 0, bool nearIsTrigger = false) {
        BodyDesc d = box({0, 0, 5}, {2, 2, 0.5f});
        d.layer = nearLayer;
        d.trigger = nearIsTrigger;
        nearWall = world.add(d);
        farWall = world.add(box({0, 0, 10}, {2, 2, 0.5f}));
    }
    // From the origin along +z. By default the ray skips triggers and the ignore layer, and
    // reaches far past both walls.
    std::optional<RayHit> castForward(uint32_t mask = kDefaultRayLayers, bool triggers = false,
                                      float maxDistance = 100) {
        return world.raycast({0, 0, 0}, {0, 0, 1}, maxDistance, mask, triggers);
    }
};

TEST_F(RaycastTest, HitsTheNearestBodyWithPointNormalAndDistance) {
    addWalls();
    // With a direction of length 3 the distance must still come out in metres: 4.5, not 1.5.
    auto hit = world.raycast({0, 0, 0}, {0, 0, 3}, 100);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, nearWall);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    // The normal faces back towards where the ray came from.
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.length(), 1.0f, 1e-4f);
}

TEST_F(RaycastTest, HonoursTheLayerMaskAndSkipsTheIgnoreLayerByDefault) {
    addWalls();
    struct Case {
        int nearLayer;
        uint32_t mask;
        bool hitsNear;
    };
    // ~(1u << 3) is every layer but 3, so a near wall on layer 3 is passed and the far one, on
    // layer 0, is hit. The last case allows layer 0 alone; both walls qualify and the nearer wins.
    for (Case c : {Case{3, kAllLayers, true}, Case{3, ~(1u << 3), false},
                   Case{kIgnoreRayLayer, kDefaultRayLayers, false},
                   Case{kIgnoreRayLayer, kAllLayers, true}, Case{0, 1u << 0, true}}) {
        // Changed on a body already in the world: the very next cast must go by the new layer,
        // with no step between.
        world.setLayer(nearWall, c.nearLayer);
        auto hit = castForward(c.mask);
        ASSERT_TRUE(hit) << "layer " << c.nearLayer;
        EXPECT_EQ(hit->body, c.hitsNear ? nearWall : farWall) << "layer " << c.nearLayer;
    }
}

TEST_F(RaycastTest, SkipsTriggersUnlessAsked) {
    addWalls(0, true);
    EXPECT_EQ(castForward(kAllLayers, false)->body, farWall);
    EXPECT_EQ(castForward(kAllLayers, true)->body, nearWall);
}

TEST_F(RaycastTest, IgnoresTheBodyItStartsInside) {
    addWalls();
    for (Shape shape :
         {Shape::capsule(0.4f, 1.8f), Shape::box({0.5f, 1, 0.5f}), Shape::sphere(1)}) {
        BodyDesc d;
        d.shape = shape;
        d.position = {0, -0.5f, 0};
        BodyId player = world.add(d);
        // From the centre and from just inside the surface, forwards and backwards.
        for (Vec3 origin : {Vec3{0, -0.5f, 0}, Vec3{0, 0, 0}, Vec3{0, -0.5f, 0.39f}}) {
            // All three origins lie inside all three shapes; the last is 1 cm short of the
            // capsule's side. Forwards the ray must go on to the wall, and backwards, where there
            // is nothing else, it must not report the surface it leaves through.
            auto hit = world.raycast(origin, {0, 0, 1}, 100);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->body, nearWall);
            EXPECT_FALSE(world.raycast(origin, {0, 0, -1}, 100));
        }
        // Shows that the body is skipped only because the ray began inside it: from 3 m behind,
        // the same body is hit first.
        auto hit = world.raycast({0, 0, -3}, {0, 0, 1}, 100);  // from behind it
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->body, player);
        world.remove(player);
    }
}

// Turned and offset shapes: a ray from 2 cm outside the surface hits it, one from 5 cm inside
// passes out of it, along the shape's own axes.
TEST_F(RaycastTest, TurnedAndOffsetShapesAreInsideWhereTheyStand) {
    struct Case {
        const char* name;
        Shape shape;
        Vec3 reach;  // from the shape's centre to its surface, in its own frame
    };
    // The capsule's end is 1.0 from its centre because the height of 2.0 includes the round ends;
    // its side is one radius away.
    const Case cases[] = {{"capsule end", Shape::capsule(0.3f, 2.0f), {0, 1.0f, 0}},
                          {"capsule side", Shape::capsule(0.3f, 2.0f), {0.3f, 0, 0}},
                          {"box", Shape::box({0.2f, 0.5f, 0.8f}), {0.2f, 0, 0}},
                          {"sphere", Shape::sphere(0.6f), {0.6f, 0, 0}}};
    for (const Case& c : cases) {
        BodyDesc d;
        d.shape = c.shape;
        d.position = {3, 2, -1};
        d.rotation = Quat::fromYawPitchRoll(30, 20, 90);
        d.centerOffset = {0.5f, -1, 0.25f};
        BodyId body = world.add(d);
        // The offset is in the body's own frame, so it has to be turned by the rotation before it
        // is added. Adding it unturned would put the expected surface in the wrong place.
        const Vec3 centre = d.position + d.rotation.rotate(d.centerOffset);
        const Vec3 out = d.rotation.rotate(c.reach).normalized();
        const Vec3 surface = centre + d.rotation.rotate(c.reach);
        // Aimed straight back at the surface from 2 cm away, so the distance should be 0.02.
        auto hit = world.raycast(surface + out * 0.02f, -out, 10);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->body, body) << c.name;
        EXPECT_NEAR(hit->distance, 0.02f, 2e-3f) << c.name;
        // From 5 cm inside, one ray crosses the whole body and the other leaves by the near side.
        // Neither may report it.
        EXPECT_FALSE(world.raycast(surface - out * 0.05f, -out, 10)) << c.name;
        EXPECT_FALSE(world.raycast(surface - out * 0.05f, out, 10)) << c.name;
        world.remove(body);
    }
}

TEST_F(RaycastTest, StopsAtMaxDistanceAndSkipsDisabledBodies) {
    addWalls();
    // The near wall's face is at 4.5, so a reach of 4.4 falls short and 4.6 gets there.
    EXPECT_FALSE(castForward(kDefaultRayLayers, false, 4.4f));
    EXPECT_TRUE(castForward(kDefaultRayLayers, false, 4.6f));
    world.setEnabled(nearWall, false);
    EXPECT_EQ(castForward()->body, farWall);
    world.remove(farWall);
    // The near wall is still disabled and the far one is gone, so nothing is left to hit.
    EXPECT_FALSE(castForward());
}

TEST_F(RaycastTest, FindsBodiesWhereTheyAreNow) {
    BodyId wall = world.add(box({0, 0, 50}, {2, 2, 0.5f}));
    // No step follows before the cast: setPose() alone must make the wall findable in its new
    // place.
    world.setPose(wall, {0, 0, 5}, {});
    ASSERT_TRUE(castForward());
    EXPECT_EQ(castForward()->body, wall);

    // A fast ball moves half a metre per substep; the query right after the step must see
    // it where it is, not where it was when the step began.
    BodyId ball = world.add(sphere({-20, 0, 20}, 0.2f, 1));
    world.setVelocity(ball, {60, 0, 0});
    world.step(PhysicsWorld::kSubstep);
    Vec3 at = world.position(ball);
    // Cast straight down over the ball's new position. Its radius of 0.2 is less than the half
    // metre it moved, so a query using the old place would miss.
    auto hit = world.raycast({at.x, 5, at.z}, {0, -1, 0}, 10, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, ball);
    EXPECT_EQ(world.overlapSphere(at, 0.1f, kAllLayers, false), (std::vector<BodyId>{ball}));
}

// A creature is a static body its object walks a few centimetres a frame; every ray,
// overlap and trigger must find it where it is in that frame, not where it was.
TEST_F(PhysicsWorldTest, StaticBodyWalkedInSmallStepsIsFoundWhereItIs) {
    // The walker's capsule has radius 0.4, so at x = 1.60 (i = 32) its front is at 2.00, still 2
    // cm short, and at 1.65 (i = 33) it is 3 cm inside.
    BodyId volume = world.add(triggerBox({3.02f, 1, 0}, {1, 1, 1}));  // front face x = 2.02
    BodyDesc d = kinematicCapsule({0, 1, 0});
    d.kinematic = false;
    BodyId walker = world.add(d);
    for (int i = 1; i <= 40; ++i) {
        const float x = 0.05f * static_cast<float>(i);
        world.setPose(walker, {x, 1, 0}, {});
        world.step(kFrame);
        // Triggers are skipped by default, so the volume cannot be mistaken for the walker as it
        // comes near.
        auto down = [&](float atX) { return world.raycast({atX, 5, 0}, {0, -1, 0}, 10); };
        ASSERT_TRUE(down(x)) << "frame " << i;
        EXPECT_EQ(down(x)->body, walker) << "frame " << i;
        EXPECT_FALSE(down(x - 0.45f)) << "frame " << i;  // just behind its back
        EXPECT_EQ(world.overlapSphere({x, 1, 0}, 0.1f, kAllLayers, false),
                  (std::vector<BodyId>{walker}))
            << "frame " << i;
        // The small sphere reaches no further forward than x - 0.45, 5 cm behind the walker's
        // back. A body still found where it stood some frames ago would show up here.
        EXPECT_TRUE(world.overlapSphere({x - 0.5f, 1, 0}, 0.05f, kAllLayers, false).empty())
            << "frame " << i;
        // Its front (x + 0.4) reaches into the volume at x = 1.65.
        auto events = world.takeEvents();
        // One entry in the whole walk; by the last frame, x = 2.0, the walker is still inside.
        if (i == 33) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].kind, Kind::TriggerEnter);
            EXPECT_EQ(events[0].a, volume);
        } else {
            EXPECT_TRUE(events.empty()) << "frame " << i;
        }
    }
}

TEST_F(RaycastTest, BadRaysHitNothing) {
    addWalls();
    // A direction without length, no reach, and NaN in the reach or the origin each give an empty
    // result and no exception. An infinite reach is legal and finds the wall as usual.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 100));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 0));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, std::nanf("")));
    EXPECT_FALSE(world.raycast({std::nanf(""), 0, 0}, {0, 0, 1}, 100));
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, INFINITY)->body, nearWall);
}

// --- Sphere overlap -------------------------------------------------------------------

TEST_F(PhysicsWorldTest, OverlapSphereFiltersByLayerAndTriggerAndSortsById) {
    BodyId ground = addGround();                                  // touches from below
    BodyId ball = world.add(sphere({1, 0.5f, 0}, 0.5f, 1));       // inside
    BodyId volume = world.add(triggerBox({0, 1, 1}, {1, 1, 1}));  // trigger
    BodyDesc d = box({-1, 1, 0}, {0.2f, 0.2f, 0.2f});
    d.layer = 5;
    BodyId layer5 = world.add(d);
    world.add(sphere({3.1f, 1, 0}, 0.5f));  // 0.1 beyond the query sphere
    // Well within the larger query, so only its being disabled keeps it out of the results.
    BodyId hidden = world.add(box({0, 1, -1}, {0.2f, 0.2f, 0.2f}));
    world.setEnabled(hidden, false);

    const Vec3 c{0, 1, 0};
    // The expected lists are in the order the bodies were added, which is id order. The volume,
    // added before the body on layer 5, therefore comes ahead of it when triggers are included.
    EXPECT_EQ(world.overlapSphere(c, 2.5f, kAllLayers, false),
              (std::vector<BodyId>{ground, ball, layer5}));
    EXPECT_EQ(world.overlapSphere(c, 2.5f, kAllLayers, true),
              (std::vector<BodyId>{ground, ball, volume, layer5}));
    EXPECT_EQ(world.overlapSphere(c, 2.5f, ~(1u << 5), true),
              (std::vector<BodyId>{ground, ball, volume}));
    EXPECT_EQ(world.overlapSphere(c, 2.5f, 1u << 5, false), (std::vector<BodyId>{layer5}));
    // At radius 0.5 the solid bodies are all out of reach; the closest, the ball, is about 0.62
    // from the centre. Only the volume is left, as one of its faces passes through the centre.
    EXPECT_EQ(world.overlapSphere(c, 0.5f, kAllLayers, false), (std::vector<BodyId>{}));
    EXPECT_EQ(world.overlapSphere(c, 0.5f, kAllLayers, true), (std::vector<BodyId>{volume}));
    // A radius of zero finds nothing, even though the centre lies on the volume's face.
    EXPECT_TRUE(world.overlapSphere(c, 0, kAllLayers, true).empty());
}

// --- Explosions -----------------------------------------------------------------------

TEST_F(PhysicsWorldTest, ExplosionImpulseFadesWithDistanceAndTiltsUpwards) {
    BodyId crate = world.add(box({3, 0, 0}, {0.5f, 0.5f, 0.5f}, 2));
    // d = 3 of radius 6: half of force 10, so Δv = 5 / 2 kg; the source 3 below the centre
    // makes the push 45° upwards.
    world.addExplosionForce(crate, 10, {0, 0, 0}, 6, 3);
    // The push changes the velocity at once; no step is needed. Equal x and y parts of a 2.5 m/s
    // total are about 1.77 each.
    Vec3 v = world.velocity(crate);
    EXPECT_NEAR(v.length(), 2.5f, 1e-4f);
    EXPECT_NEAR(v.x, v.y, 1e-4f);
    EXPECT_GT(v.x, 0);

    BodyId flat = world.add(box({0, 0, -3}, {0.5f, 0.5f, 0.5f}, 1));
    // No upward shift, so the push is purely sideways: half of force 10 on 1 kg gives 5 m/s, away
    // from the source along -z.
    world.addExplosionForce(flat, 10, {0, 0, 0}, 6, 0);
    v = world.velocity(flat);
    EXPECT_NEAR(v.z, -5.0f, 1e-4f);
    EXPECT_NEAR(v.y, 0.0f, 1e-5f);

    Vec3 before = world.position(crate);
    // Short enough that gravity has not yet brought the crate back down below its start.
    run(0.2f);
    EXPECT_GT(world.position(crate).x, before.x);
    EXPECT_GT(world.position(crate).y, before.y);
}

TEST_F(PhysicsWorldTest, ExplosionLeavesBodiesOutsideTheRadiusAndImmovableBodiesAlone) {
    // The centre is 6.5 from the source, beyond the radius of 6, and the centre is what counts for
    // the distance.
    BodyId far = world.add(box({6.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, 1));
    BodyId wall = world.add(box({1, 0, 0}, {0.5f, 0.5f, 0.5f}));
    BodyId mover = world.add(kinematicCapsule({0, 0, 1}));
    for (BodyId id : {far, wall, mover})
        world.addExplosionForce(id, 100, {0, 0, 0}, 6, 3);
    // Checked before time runs, because gravity would then give this body a velocity of its own.
    EXPECT_EQ(world.velocity(far), (Vec3{}));
    run(0.1f);
    EXPECT_EQ(world.position(wall), (Vec3{1, 0, 0}));
    EXPECT_EQ(world.position(mover), (Vec3{0, 0, 1}));
    EXPECT_EQ(world.velocity(mover), (Vec3{}));
}

// --- Time -----------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, PausedStepChangesNothing) {
    world.add(triggerBox({0, 0, 0}, {1, 1, 1}));
    BodyId falling = world.add(sphere({5, 5, 0}, 0.5f, 1));
    world.setVelocity(falling, {1, 0, 0});
    BodyId player = world.add(kinematicCapsule({10, 0, 0}));
    // Moved into the volume while time stands still. The entry has to wait for a step that really
    // advances.
    world.setPose(player, {0, 0, 0}, {});
    // Zero, negative and NaN lengths all count as a pause. Accepting a NaN into the stored time
    // would spoil every later step.
    for (float dt : {0.0f, -kFrame, std::nanf("")})
        world.step(dt);
    EXPECT_TRUE(world.takeEvents().empty());
    EXPECT_EQ(world.position(falling), (Vec3{5, 5, 0}));
    EXPECT_EQ(world.velocity(falling), (Vec3{1, 0, 0}));

    world.step(kFrame);  // time runs again: now the player is noticed
    EXPECT_EQ(world.takeEvents().size(), 1u);
}

TEST_F(PhysicsWorldTest, ShortFramesAccumulateIntoWholeSubsteps) {
    BodyId ball = world.add(sphere({0, 10, 0}, 0.5f, 1));
    // Half a substep is only saved up, so the ball has not moved at all. The second half completes
    // the substep and the fall begins.
    world.step(PhysicsWorld::kSubstep * 0.5f);
    EXPECT_EQ(world.position(ball).y, 10.0f);
    world.step(PhysicsWorld::kSubstep * 0.5f);
    EXPECT_LT(world.position(ball).y, 10.0f);
}

// A small scene: a stack of crates, a thrown ball, a player walking through a volume.
struct Recording {
    // Where things ended: the crates in the order they were added, then the ball. The player is
    // left out, as its pose is set by the scene and not worked out by the world.
    std::vector<Vec3> positions;
    std::vector<ContactEvent> events;
};

// Plays the same scene in a fresh world for whatever frame lengths it is given. The player walks
// at 4 m/s from x = -3, so with a radius of 0.4 it touches the volume (x from -1 to 1) after about
// 0.4 s and has left it after about 1.1 s.
Recording playScene(const std::vector<float>& frames, bool copyPosesIn) {
    PhysicsWorld w;
    w.add(box({0, -0.5f, 0}, {50, 0.5f, 50}));
    w.add(triggerBox({0, 1, 4}, {1, 1, 1}));
    std::vector<BodyId> crates;
    for (int i = 0; i < 4; ++i) {
        // Each crate is 5 cm further along x than the one below and starts 1 cm above it, so the
        // stack has to settle and collide.
        BodyDesc d = box({0.05f * i, 0.5f + 1.01f * i, 0}, {0.5f, 0.5f, 0.5f}, 1);
        // With the shape off the object's position, reading a pose and writing it back goes
        // through the offset both ways, which is where rounding could creep in when copyPosesIn is
        // set.
        d.centerOffset = {0, 0.1f, 0};
        crates.push_back(w.add(d));
    }
    BodyId ball = w.add(sphere({-6, 1.5f, 0}, 0.3f, 3));
    w.setVelocity(ball, {12, 2, 0});
    BodyId player = w.add(kinematicCapsule({-3, 1, 4}));
    Recording r;
    float x = -3;
    for (float dt : frames) {
        // The distance follows dt, so the walk covers the same ground however the time is cut into
        // frames.
        x += 4 * dt;
        w.setPose(player, {x, 1, 4}, {});
        if (copyPosesIn)
            for (BodyId id : crates)
                w.setPose(id, w.position(id), w.rotation(id));
        w.step(dt);
        for (const ContactEvent& e : w.takeEvents())
            r.events.push_back(e);
    }
    for (BodyId id : crates)
        r.positions.push_back(w.position(id));
    r.positions.push_back(w.position(ball));
    return r;
}

// Positions must match exactly, not nearly, because the smallest difference grows with each
// collision. The sizes are asserted first so that the loops cannot run past the shorter list.
// Contact points are not compared.
void expectSame(const Recording& a, const Recording& b) {
    ASSERT_EQ(a.positions.size(), b.positions.size());
    for (size_t i = 0; i < a.positions.size(); ++i)
        EXPECT_EQ(a.positions[i], b.positions[i]);
    ASSERT_EQ(a.events.size(), b.events.size());
    for (size_t i = 0; i < a.events.size(); ++i) {
        EXPECT_EQ(a.events[i].kind, b.events[i].kind);
        EXPECT_EQ(a.events[i].a, b.events[i].a);
        EXPECT_EQ(a.events[i].b, b.events[i].b);
    }
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameResults) {
    std::vector<float> frames;
    // Uneven frames, every third one twice as long, about 5.3 s in all, so the repeat is tested
    // with a varying number of substeps per frame.
    for (int i = 0; i < 240; ++i)
        frames.push_back(i % 3 == 0 ? 1.0f / 30 : 1.0f / 60);
    Recording first = playScene(frames, false);
    expectSame(first, playScene(frames, false));
    // Copying each body's own pose back in, as the colliders do every frame, changes nothing.
    expectSame(first, playScene(frames, true));
    // The player crossed the volume, and something hit something.
    EXPECT_GE(first.events.size(), 3u);
}

TEST(PhysicsDeterminism, SplittingFramesDifferentlyGivesTheSameResults) {
    // Both runs last 2 s. The results can agree exactly only because the world advances in fixed
    // substeps, not by the frame's own length.
    Recording coarse = playScene(std::vector<float>(120, 1.0f / 60), false);
    Recording fine = playScene(std::vector<float>(240, 1.0f / 120), false);
    expectSame(coarse, fine);
}

// --- Bad input and stale ids ----------------------------------------------------------

TEST_F(PhysicsWorldTest, BadDescriptionsAreRefusedWithTheFieldNamed) {
    struct Case {
        BodyDesc desc;
        const char* word;
    };
    BodyDesc badLayer = sphere({}, 1);
    // Layers run from 0 to 31, one for each bit of the 32-bit masks, so 32 is the first that does
    // not fit.
    badLayer.layer = 32;
    BodyDesc badMass = sphere({}, 1, -1);
    BodyDesc badPos = sphere({0, std::nanf(""), 0}, 1);
    BodyDesc badCapsule;
    badCapsule.shape = Shape::capsule(0.5f, -1);
    // Each description has one bad field, so the word found in the message shows which check
    // refused it.
    for (const Case& c : {Case{sphere({}, 0), "radius"}, Case{box({}, {1, 0, 1}), "half extents"},
                          Case{badCapsule, "height"}, Case{badLayer, "layer"},
                          Case{badMass, "mass"}, Case{badPos, "position"}}) {
        // Written out as try and catch, since the message is examined as well as the exception's
        // type.
        try {
            world.add(c.desc);
            ADD_FAILURE() << "accepted a bad " << c.word;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.word), std::string::npos) << e.what();
        }
    }
    BodyId ok = world.add(sphere({}, 1));
    // A refused change must leave the old layer in place.
    EXPECT_THROW(world.setLayer(ok, -1), std::invalid_argument);
    EXPECT_EQ(world.layer(ok), 0);
}

TEST_F(PhysicsWorldTest, UnknownIdsAreIgnored) {
    BodyId id = world.add(sphere({1, 2, 3}, 1, 1));
    world.remove(id);
    EXPECT_FALSE(world.contains(id));
    // None of these calls may throw or bring the body back, so code holding an id that has
    // outlived its body needs no check first.
    world.setPose(id, {}, {});
    world.applyImpulse(id, {1, 0, 0});
    world.setEnabled(id, true);
    world.remove(id);
    // A removed body reads as the zero vector. It stood at (1, 2, 3), so a leftover pose would be
    // noticed.
    EXPECT_EQ(world.position(id), (Vec3{}));
    EXPECT_FALSE(world.contains(kNoBody));
    // A reused id would let a stale holder act on a stranger's body.
    EXPECT_NE(world.add(sphere({}, 1)), id);  // ids are not reused
}

}  // namespace
