// Path-finding: the mesh from the level's static scenery, agents walking round cover in game
// time, and leaving and rejoining the crowd.
#include "CombatFixture.h"
#include "eng/NavAgent.h"

namespace {

using eng::Vec3;

// A wall across the way from (0, 0, 0) to (0, 0, 10), a loose crate that is no obstacle,
// and an agent at the start.
const char* kWallScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Wall", "position": [0, 1, 5], "components": [{"type": "BoxCollider", "size": [8, 2, 1]}]},
  {"name": "Loose", "position": [0, 0.5, 2], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 1}]},
  {"name": "Bot", "position": [0, 0, 0], "components": [{"type": "NavAgent", "speed": 4}]}
]})";

class Navigation : public testing_support::CombatFixture {
protected:
    eng::NavAgent& agent() { return *comp<eng::NavAgent>("Bot"); }
};

TEST_F(Navigation, AnAgentWalksRoundCoverToItsDestination) {
    start(kWallScene, testing_support::kCombatTemplates);
    frames(1);
    ASSERT_TRUE(navigation->hasMesh());
    auto route = navigation->path({0, 0, 0}, {0, 0, 10});
    ASSERT_GE(route.size(), 3u) << "no straight line through the wall";
    float widest = 0;
    for (const Vec3& p : route)
        widest = std::max(widest, std::fabs(p.x));
    EXPECT_GT(widest, 4) << "round the wall's end";

    agent().setDestination({0, 0, 10});
    float nearest = 1e9f;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        const Vec3 p = obj("Bot")->position();
        // Never through the wall.
        EXPECT_FALSE(std::fabs(p.x) < 4 && p.z > 4.5f && p.z < 5.5f) << "frame " << i;
        nearest = std::min(nearest, distance(p, Vec3{0, 0, 10}));
    }
    EXPECT_LT(nearest, 0.5f);
    EXPECT_EQ(obj("Bot")->rotation().yaw(), 0) << "it moves its object, never turns it";
}

TEST_F(Navigation, PausedAgentsStandAndADisabledOneRejoinsWhereItIsSnappedToTheMesh) {
    start(kWallScene, testing_support::kCombatTemplates);
    frames(1);
    agent().setDestination({10, 0, 0});
    engine->time().setTimeScale(0);
    frames(30);
    EXPECT_EQ(obj("Bot")->position().x, 0) << "paused";
    engine->time().setTimeScale(1);
    frames(30);
    const float x = obj("Bot")->position().x;
    EXPECT_GT(x, 0.5f);

    agent().setEnabled(false);
    EXPECT_FALSE(agent().onMesh());
    frames(30);
    EXPECT_EQ(obj("Bot")->position().x, x) << "it stays where it stood";
    obj("Bot")->setPosition({-6, 1.5f, -6});  // moved by hand, in the air
    agent().setEnabled(true);
    frames(1);
    EXPECT_TRUE(agent().onMesh());
    EXPECT_NEAR(obj("Bot")->position().y, 0, 0.05f) << "snapped down to the floor";
    frames(400);
    EXPECT_LT(distance(obj("Bot")->position(), Vec3{10, 0, 0}), 0.5f) << "and still heads on";
}

// A level loaded again keeps the mesh it was built with; other cover gets a mesh of its own.
TEST_F(Navigation, ASceneLoadedAgainGetsTheMeshOfItsOwnCover) {
    start(kWallScene, testing_support::kCombatTemplates);
    frames(1);
    const size_t roundTheWall = navigation->path({0, 0, 0}, {0, 0, 10}).size();
    ASSERT_GE(roundTheWall, 3u);
    auto reload = [&](const std::string& json) {
        content->scene("arena", json);
        engine->loadScene("arena");
        frames(2);
        EXPECT_TRUE(navigation->hasMesh());
        return navigation->path({0, 0, 0}, {0, 0, 10}).size();
    };
    std::string moved = kWallScene;
    moved.replace(moved.find("[0, 1, 5]"), 9, "[20, 1, 5]");
    EXPECT_EQ(reload(moved), 2u) << "the wall went, so the way is straight";
    EXPECT_EQ(reload(kWallScene), roundTheWall) << "and back round the wall when it returns";
    EXPECT_EQ(reload(kWallScene), roundTheWall);
}

TEST_F(Navigation, ASceneWithoutFloorGivesNoMeshAndAgentsStandStill) {
    start(
        R"({"objects": [{"name": "Bot", "position": [1, 0, 1], "components": [{"type": "NavAgent"}]}]})",
        testing_support::kCombatTemplates);
    agent().setDestination({5, 0, 5});
    frames(10);
    EXPECT_FALSE(navigation->hasMesh());
    EXPECT_EQ(obj("Bot")->position(), (Vec3{1, 0, 1}));
}

}  // namespace
