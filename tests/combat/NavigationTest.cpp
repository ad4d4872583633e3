// Path-finding: the mesh from the level's static scenery, agents walking round cover in game
// time, and leaving and rejoining the crowd.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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

// A baked mesh is read from disk: one that is damaged, made by hand or baked from other cover
// is refused with a line naming the file, and the mesh built instead walks the agent the same
// way as the one built from the start.
TEST_F(Navigation, ABakedMeshIsReadOnlyWhenWholeAndForThisCoverElseTheMeshIsBuilt) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("tarnvale-navbake-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / eng::NavigationSystem::bakedMeshFileName("arena");
    using Bytes = std::string;
    auto read = [&] {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    };
    auto bake = [&](const std::string& scene) {
        restart(scene);
        frames(1);
        std::string error;
        EXPECT_TRUE(navigation->writeBakedMesh(file.string(), error)) << error;
        return read();
    };
    // Where the agent is over two seconds of walking round the wall, with this file (none if
    // empty).
    auto walk = [&](const Bytes& baked) {
        restart(kWallScene);
        log.clear();
        if (baked.empty())
            fs::remove(file);
        else
            std::ofstream(file, std::ios::binary) << baked;
        navigation->setBakedMeshDir(dir.string());
        frames(1);
        agent().setDestination({0, 0, 10});
        std::vector<Vec3> at;
        for (int i = 0; i < 120; ++i) {
            frames(1);
            at.push_back(obj("Bot")->position());
        }
        return at;
    };
    std::string moved = kWallScene;
    moved.replace(moved.find("[0, 1, 5]"), 9, "[20, 1, 5]");
    const Bytes otherCover = bake(moved);
    const Bytes good = bake(kWallScene);
    ASSERT_EQ(navigation->meshSource(), eng::NavigationSystem::MeshSource::Built);
    const std::vector<Vec3> built = walk("");
    ASSERT_EQ(navigation->meshSource(), eng::NavigationSystem::MeshSource::Built);
    EXPECT_TRUE(log.empty()) << "no file is no fault";

    EXPECT_EQ(walk(good), built);
    EXPECT_EQ(navigation->meshSource(), eng::NavigationSystem::MeshSource::Baked);
    EXPECT_TRUE(log.empty()) << log.front();

    // The file's checksum (FNV-1a of what follows its 40-byte header) made right again after a
    // change, as by hand.
    auto resealed = [](Bytes b) {
        uint64_t h = 1469598103934665603ull;
        for (size_t i = 40; i < b.size(); ++i)
            h = (h ^ static_cast<unsigned char>(b[i])) * 1099511628211ull;
        std::memcpy(b.data() + 32, &h, sizeof h);
        return b;
    };
    Bytes flipped = good, moreCorners = good;
    flipped[good.size() / 2] ^= 0x10;
    moreCorners[40 + 28] += 1;  // the tile's corner count: Detour would read past the end
    const struct {
        const char* what;
        Bytes bytes;
        const char* why;
    } bad[] = {
        {"a flipped bit", flipped, "is damaged (its checksum does not match)"},
        {"cut short", good.substr(0, good.size() - 7), "is damaged (it is cut short)"},
        {"longer", good + "x", "is damaged (it goes on after its mesh)"},
        {"another file", "{\"objects\": []}\n", "is damaged (it is no baked navigation mesh)"},
        {"a count made up", resealed(moreCorners),
         "is damaged (its mesh's sections do not fill it)"},
        {"other cover", otherCover, "was made from other geometry than scene \"arena\" has"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(walk(c.bytes), built);
        EXPECT_EQ(navigation->meshSource(), eng::NavigationSystem::MeshSource::Built);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(file.string() + " " + c.why), std::string::npos) << log[0];
    }
    fs::remove_all(dir);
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
