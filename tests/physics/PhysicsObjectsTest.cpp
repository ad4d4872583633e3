// Physics on scene objects: colliders follow their objects, contacts reach the components
// of both objects in the world's order, bodies go with their colliders, and the queries
// answer in objects.
#include <algorithm>
#include <functional>

#include "EngineFixture.h"
#include "eng/Collider.h"
#include "eng/Rigidbody.h"

namespace {

// Shared by every ContactLog in the scene, so the order of its lines is the order in which
// components were told. Tests clear it between phases, so each comparison covers just the frames
// since the last clear.
std::vector<std::string> gContacts;

// Writes "<id> <step> <other>[ trigger]" for every contact it gets.
class ContactLog : public eng::Component {
public:
    // Filled from the scene text; it tells apart two logs that sit on the same object.
    std::string id;
    void onTriggerEntered(const eng::Contact& c) override { note("enter", c); }
    void onTriggerExited(const eng::Contact& c) override { note("exit", c); }
    void onCollision(const eng::Contact& c) override { note("collision", c); }
    // The " trigger" suffix describes the other side, not the logging one. When Ball enters the
    // trigger Volume, the volume's log writes "volume enter Ball" and the ball's writes "ball
    // enter Volume trigger".
    void note(const std::string& step, const eng::Contact& c) {
        gContacts.push_back(id + " " + step + " " + c.other->name() +
                            (c.otherIsTrigger ? " trigger" : ""));
    }
};

class PhysicsObjects : public testing_support::EngineFixture {
protected:
    // gContacts is a global and outlives a single test, so lines left by the previous test are
    // dropped here.
    void SetUp() override { gContacts.clear(); }
    // Ties the "ContactLog" type and its "id" key in the scene texts to the class above; without
    // this the scenes could not name it.
    void registerTypes(eng::Registry& r) override {
        r.add<ContactLog>("ContactLog").field("id", &ContactLog::id);
    }
};

// A trigger volume at the origin and a ball, moved by code, far from it.
const char* kVolumeScene = R"({"objects": [
  {"name": "Volume", "components": [
    {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
    {"type": "ContactLog", "id": "volume"},
    {"type": "ContactLog", "id": "volume-off", "enabled": false}]},
  {"name": "Ball", "position": [6, 0, 0], "components": [
    {"type": "SphereCollider", "radius": 0.5},
    {"type": "ContactLog", "id": "ball"}]}
]})";

// The volume spans -1 to 1 on x and the ball starts at 6 with radius 0.5, so the first frames
// report nothing. The volume stands first in the scene and is told first. The exact lists also
// prove that the disabled "volume-off" log stays silent, since its line would make the comparison
// fail.
TEST_F(PhysicsObjects, TriggerContactsFollowTheObjectAndReachBothSidesInOrder) {
    start(kVolumeScene);
    frames(2);
    EXPECT_TRUE(gContacts.empty());

    // The ball's centre lands inside the volume without passing through the space between: the
    // overlap is found from where the object is, not from a path.
    obj("Ball")->setPosition({0.5f, 0, 0});
    frames(1);
    EXPECT_EQ(gContacts,
              (std::vector<std::string>{"volume enter Ball", "ball enter Volume trigger"}));

    gContacts.clear();
    frames(5);
    EXPECT_TRUE(gContacts.empty()) << "an overlap reports its enter once";

    obj("Ball")->setPosition({6, 0, 0});
    frames(1);
    EXPECT_EQ(gContacts,
              (std::vector<std::string>{"volume exit Ball", "ball exit Volume trigger"}));
}

// Bodies are refreshed only for objects that moved: a move through a parent, a local
// position or a turn must reach the world all the same.
TEST_F(PhysicsObjects, ObjectsMovedByCodeMoveTheirBodiesByEveryRoute) {
    // Each object takes one route: Crate is moved through its parent Rig, Post by its local
    // position, and Beam by a turn that leaves its position alone.
    start(R"({"objects": [
      {"name": "Rig", "position": [5, 0, 0], "children": [
        {"name": "Crate", "components": [{"type": "BoxCollider"}]}]},
      {"name": "Post", "position": [-5, 0, 0], "components": [{"type": "BoxCollider"}]},
      {"name": "Beam", "position": [0, 0, -10], "components": [
        {"type": "BoxCollider", "size": [1, 1, 6]}]}
    ]})");
    // Frames run before any move, so the hits below must come from refreshed bodies and not from
    // their first placement.
    frames(2);
    struct Case {
        const char* what;
        std::function<void()> move;
        eng::Vec3 from, direction;
        const char* hit;
        float distance;
    };
    // The cases share one scene and build on each other. Crate ends at z = 5 with its front face
    // at 4.5; Post then goes to z = 3 and is hit first at 2.5, so swapping these two would hide
    // Crate behind Post. Beam is 6 long on z; a quarter turn lays that length along x, from -3 to
    // 3, so a ray from x = -10 travels 7. Unturned, it would travel 9.5.
    const Case cases[] = {
        {"the parent moved",
         [&] {
             obj("Rig")->setPosition({0, 0, 5});
         },
         {0, 0, 0},
         {0, 0, 1},
         "Crate",
         4.5f},
        {"a local position set",
         [&] {
             obj("Post")->setLocalPosition({0, 0, 3});
         },
         {0, 0, 0},
         {0, 0, 1},
         "Post",
         2.5f},
        {"turned a quarter",
         [&] { obj("Beam")->setRotation(eng::Quat::fromYawPitchRoll(90, 0)); },
         {-10, 0, -10},
         {1, 0, 0},
         "Beam",
         7.0f},
    };
    for (const Case& c : cases) {
        c.move();
        // The move is made on the object; one frame is all it gets to reach the body before the
        // ray is cast.
        frames(1);
        auto hit = physics->raycast(c.from, c.direction, 50);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->object->name(), c.hit) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
    }
}

// Destroying differs from deactivating: here not even the volume, which still held the ball, logs
// an exit.
TEST_F(PhysicsObjects, ADestroyedColliderTakesItsBodyAndReportsNothingMore) {
    start(kVolumeScene);
    obj("Ball")->setPosition({0, 0, 0});
    frames(1);
    // Proves the overlap was live, one line for each side, so that the silence checked later means
    // something.
    ASSERT_EQ(gContacts.size(), 2u);
    // The id is copied out now because the collider is gone after the destroy, while the world can
    // still be asked about the id.
    eng::BodyId body = comp<eng::SphereCollider>("Ball")->body();
    ASSERT_TRUE(physics->world().contains(body));

    gContacts.clear();
    engine->destroy(obj("Ball"));
    frames(3);
    EXPECT_FALSE(physics->world().contains(body));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(gContacts.empty()) << gContacts.front();
    // The ray runs straight through the trigger volume at the origin as well; it finds nothing
    // because triggers are skipped unless asked for.
    EXPECT_FALSE(physics->raycast({-5, 0, 0}, {1, 0, 0}, 20));
}

// Deactivating ends the overlap and activating starts a new one, so the enter comes a second time
// although the ball never moved.
TEST_F(PhysicsObjects, AnInactiveObjectLeavesTheWorldUntilShownAgain) {
    start(kVolumeScene);
    obj("Ball")->setPosition({0, 0, 0});
    frames(1);
    // Drops the two enter lines of the first overlap.
    gContacts.clear();

    obj("Ball")->setActive(false);
    frames(1);
    // Only the live side hears of it.
    EXPECT_EQ(gContacts, (std::vector<std::string>{"volume exit Ball"}));
    EXPECT_FALSE(physics->raycast({-5, 0, 0}, {1, 0, 0}, 20));

    gContacts.clear();
    // The object is back at the same place, and both sides hear of it again, the volume first.
    obj("Ball")->setActive(true);
    frames(1);
    EXPECT_EQ(gContacts,
              (std::vector<std::string>{"volume enter Ball", "ball enter Volume trigger"}));
    auto hit = physics->raycast({-5, 0, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(hit);
    // Compares pointers, not names: the query must give back the very object in the scene.
    EXPECT_EQ(hit->object, obj("Ball"));
}

const char* kFallScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "ContactLog", "id": "ground"}]},
  {"name": "Crate", "position": [0, 2, 0], "components": [
    {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 2},
    {"type": "ContactLog", "id": "crate"}]}
]})";

// The ground's top face is at y = 0 and the crate is 1 high, so it comes to rest with its centre
// at 0.5. The ground precedes the crate in the scene and so logs the landing first.
TEST_F(PhysicsObjects, ADynamicBodyFallsInGameTimeAndCollidesWithTheGround) {
    start(kFallScene);
    // With a time scale of 0 frames still run, but no game time passes; the crate must stay
    // exactly at its starting height.
    engine->time().setTimeScale(0);
    frames(30);
    EXPECT_FLOAT_EQ(obj("Crate")->position().y, 2) << "a paused game does not step the world";

    engine->time().setTimeScale(1);
    frames(120);
    EXPECT_NEAR(obj("Crate")->position().y, 0.5f, 0.05f);
    ASSERT_FALSE(gContacts.empty());
    EXPECT_EQ(gContacts[0], "ground collision Crate");
    EXPECT_EQ(gContacts[1], "crate collision Ground");
}

// The height is compared exactly: without gravity or contacts no step may change it, not even by
// rounding.
TEST_F(PhysicsObjects, ABodyWithoutGravityStaysInTheAir) {
    start(R"({"objects": [{"name": "Balloon", "position": [0, 3, 0], "components": [
        {"type": "SphereCollider"}, {"type": "Rigidbody", "useGravity": false}]}]})");
    frames(120);
    // A falling body would have dropped 19 m by now.
    EXPECT_EQ(obj("Balloon")->position().y, 3.0f);
}

// The barrel stands 2 from the source and the radius is 5, so it receives part of the push, along
// +x. The limits are loose because just the direction and a real movement matter here.
TEST_F(PhysicsObjects, AnExplosionPushesDynamicBodiesAway) {
    start(R"({"objects": [{"name": "Barrel", "position": [2, 0, 0], "components": [
        {"type": "SphereCollider"}, {"type": "Rigidbody", "useGravity": false}]}]})");
    frames(1);
    physics->addExplosionForce(*obj("Barrel"), 10, {0, 0, 0}, 5);
    frames(10);
    EXPECT_GT(comp<eng::Rigidbody>("Barrel")->velocity().x, 0.5f);
    EXPECT_GT(obj("Barrel")->position().x, 2.05f);
}

// A wall straight ahead, a trigger before it, a sphere on an ignored layer before that, and
// a child box of the caster around the ray's start.
const char* kRayScene = R"({"objects": [
  {"name": "Caster", "components": [{"type": "SphereCollider", "radius": 0.3}], "children": [
    {"name": "Shield", "position": [0, 0, 1], "components": [{"type": "BoxCollider"}]}]},
  {"name": "Hidden", "position": [0, 0, 3], "layer": 2, "components": [{"type": "SphereCollider"}]},
  {"name": "Zone", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Wall", "position": [0, 0, 10], "layer": 5, "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]}
]})";

// Casts one ray along +z with different filters; each case removes or admits one obstacle, and the
// nearest one left must be the answer.
TEST_F(PhysicsObjects, RayCastsAnswerWithTheObjectHit) {
    start(kRayScene);
    frames(1);
    struct Case {
        const char* what;
        // Bit n admits objects on layer n.
        uint32_t mask;
        bool triggers;
        // Passes the caster to the query, which must then skip its children's colliders too, not
        // just its own.
        bool ignoreCaster;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // The front faces along the ray are Shield 0.5, Hidden 2.5, Zone 4.5 and Wall 9.5. In the last
    // case Shield belongs to the ignored caster, Hidden's layer is outside the default mask, Zone
    // is a trigger and bit 5 is cleared for Wall, so nothing is left to hit.
    const Case cases[] = {
        {"the caster's child is in the way", eng::kDefaultRayLayers, false, false, "Shield", 0.5f},
        {"passing the caster, default layers skip layer 2", eng::kDefaultRayLayers, false, true,
         "Wall", 9.5f},
        {"triggers when asked", eng::kDefaultRayLayers, true, true, "Zone", 4.5f},
        {"every layer", eng::kAllLayers, false, true, "Hidden", 2.5f},
        {"the wall's layer left out", eng::kDefaultRayLayers & ~(1u << 5), false, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The direction has length 2, yet the distances are still expected in world units: it
        // gives only the way, not the scale.
        auto hit = physics->raycast({0, 0, 0}, {0, 0, 2}, 50, c.mask, c.triggers,
                                    c.ignoreCaster ? obj("Caster") : nullptr);
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->object->name(), c.expected) << c.what;
        ASSERT_TRUE(hit->collider) << c.what;
        // Object and collider are separate fields of the hit and must agree with each other.
        EXPECT_EQ(&hit->collider->object(), hit->object) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
        // The ray starts at z = 0 and runs along +z, so the z of the point equals the distance.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f) << c.what;
        // The normal points back towards the start of the ray.
        EXPECT_NEAR(hit->normal.z, -1, 1e-3f) << c.what;
    }
    EXPECT_FALSE(
        physics->raycast({0, 0, 0}, {0, 0, 1}, 9, eng::kDefaultRayLayers, false, obj("Caster")))
        << "the wall lies beyond the length";
}

// B has two colliders within reach but is listed once, and it precedes A because the scene does
// so, not by name. Far's nearest point is 8.5 away, well outside the radius of 1.
TEST_F(PhysicsObjects, SphereOverlapsListObjectsOnceInSceneOrder) {
    start(R"({"objects": [
      {"name": "B", "position": [1, 0, 0], "components": [{"type": "SphereCollider"}, {"type": "BoxCollider"}]},
      {"name": "A", "position": [-1, 0, 0], "components": [{"type": "SphereCollider"}]},
      {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true}]},
      {"name": "Far", "position": [9, 0, 0], "components": [{"type": "SphereCollider"}]}
    ]})");
    frames(1);
    auto names = [](const std::vector<eng::SceneObject*>& v) {
        std::vector<std::string> out;
        for (auto* o : v)
            out.push_back(o->name());
        return out;
    };
    EXPECT_EQ(names(physics->overlapSphere({0, 0, 0}, 1)),
              (std::vector<std::string>{"B", "A", "Zone"}));
    EXPECT_EQ(names(physics->overlapSphere({0, 0, 0}, 1, eng::kAllLayers, false)),
              (std::vector<std::string>{"B", "A"}));
    // The layer changes on the object; the frame after it lets the change reach the body before
    // the query masks layer 4 out.
    obj("A")->setLayer(4);
    frames(1);
    EXPECT_EQ(names(physics->overlapSphere({0, 0, 0}, 1, ~(1u << 4), false)),
              (std::vector<std::string>{"B"}));
}

// Unlike overlapSphere, this query gives one entry for each touching collider, so A appears twice
// and B once.
TEST_F(PhysicsObjects, ColliderOverlapsGiveEachColliderInSceneThenComponentOrder) {
    // B's box reaches the sphere but its far-off second sphere does not; A has two that do.
    start(R"({"objects": [
      {"name": "B", "position": [1, 0, 0], "components": [
        {"type": "BoxCollider"}, {"type": "SphereCollider", "center": [20, 0, 0]}]},
      {"name": "A", "position": [-1, 0, 0], "components": [
        {"type": "SphereCollider", "radius": 0.6}, {"type": "BoxCollider", "isTrigger": true}]},
      {"name": "Far", "position": [9, 0, 0], "components": [{"type": "SphereCollider"}]}
    ]})");
    frames(1);
    // Writes "<object> <collider type>", so a single comparison checks both the choice and the
    // order.
    auto names = [](const std::vector<eng::Collider*>& v) {
        std::vector<std::string> out;
        for (auto* c : v)
            out.push_back(c->object().name() + " " + c->typeName());
        return out;
    };
    EXPECT_EQ(names(physics->overlapColliders({0, 0, 0}, 1)),
              (std::vector<std::string>{"B BoxCollider", "A SphereCollider", "A BoxCollider"}));
    EXPECT_EQ(names(physics->overlapColliders({0, 0, 0}, 1, eng::kAllLayers, false)),
              (std::vector<std::string>{"B BoxCollider", "A SphereCollider"}));
    // ~1u clears bit 0. The objects name no layer and so lie on layer 0, which leaves nothing to
    // find.
    EXPECT_EQ(names(physics->overlapColliders({0, 0, 0}, 1, ~1u, false)),
              std::vector<std::string>{})
        << "layer 0 left out";
}

// A box of side 1 scaled by 4 reaches 2 from its centre, so its front face is at 10 - 2 = 8.
// Without the scale the ray would travel 9.5.
TEST_F(PhysicsObjects, TheObjectsScaleSizesItsShape) {
    start(R"({"objects": [{"name": "Big", "scale": [4, 4, 4], "position": [0, 0, 10],
        "components": [{"type": "BoxCollider"}, {"type": "CapsuleCollider"}]}]})");
    frames(1);
    auto hit = physics->raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8, 1e-3f);
    EXPECT_TRUE(eng::PhysicsSystem::hasCapsuleCollider(*obj("Big")));
}

// A radius of -1 must not stop the scene: the bad collider stays without a body and its neighbour
// works as usual.
TEST_F(PhysicsObjects, ABadColliderLogsItsPlaceAndMakesNoBody) {
    start(
        R"({"objects": [{"name": "Broken", "components": [{"type": "SphereCollider", "radius": -1}]},
                          {"name": "Fine", "position": [0, 0, 5], "components": [{"type": "SphereCollider"}]}]})");
    frames(2);
    EXPECT_EQ(comp<eng::SphereCollider>("Broken")->body(), eng::kNoBody);
    // Both words must occur in the same log line, so the message leads to the object and to the
    // component on it.
    ASSERT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("\"Broken\"") != std::string::npos &&
               l.find("SphereCollider") != std::string::npos;
    }));
    // The ray passes through the origin, where Broken stands, before it reaches Fine.
    auto hit = physics->raycast({0, 0, -5}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, obj("Fine"));
}

// There are two ways to look the system up: find answers with null when the engine has none, while
// of throws.
TEST_F(PhysicsObjects, ComponentsFindTheSystemOfTheirEngine) {
    start(R"({"objects": []})");
    EXPECT_EQ(eng::PhysicsSystem::find(*engine), physics.get());
    // Destroying the system must also end its link to the engine, or find would return a dangling
    // pointer.
    physics.reset();
    EXPECT_EQ(eng::PhysicsSystem::find(*engine), nullptr);
    EXPECT_THROW(eng::PhysicsSystem::of(*engine), std::logic_error);
}

}  // namespace
