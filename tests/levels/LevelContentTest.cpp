// The shipped level scenes: values that only show up after several levels of play. The stored
// roster length is shared by both campaign scenes, and a cleared level goes on in the same
// scene with a target one higher and no new waves, so the scenes must hold enough creatures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameSetup.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Navigation.h"
#include "eng/Statics.h"

namespace {

nlohmann::json scene(const std::string& name) {
    std::ifstream in(std::string(TARN_CONTENT_DIR) + "/scenes/" + name + ".json");
    return nlohmann::json::parse(in);
}

// Every component of every object, children included.
void eachComponent(const nlohmann::json& objects,
                   const std::function<void(const nlohmann::json&)>& fn) {
    for (const auto& o : objects) {
        for (const auto& c : o.value("components", nlohmann::json::array()))
            fn(c);
        if (o.contains("children")) eachComponent(o["children"], fn);
    }
}

const char* const kCampaignScenes[] = {"snow green", "snow green 2"};

// Link addresses are settings, never literals in a scene, and every setting a scene names
// ships with the game (a misspelt one would open an empty address).
TEST(LevelContent, ScenesNameLinksAsShippedSettings) {
    std::ifstream in(std::string(TARN_CONTENT_DIR) + "/settings.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    std::function<void(const nlohmann::json&, const std::string&)> check =
        [&](const nlohmann::json& v, const std::string& where) {
            if (v.is_string()) {
                const std::string text = v.get<std::string>();
                EXPECT_NE(text.rfind("http", 0), 0u) << where << ": literal address " << text;
            } else if (v.is_object() && v.size() == 1 && v.contains("setting")) {
                EXPECT_TRUE(shipped.contains(v["setting"])) << where << ": " << v["setting"];
            } else if (v.is_structured()) {
                for (auto it = v.begin(); it != v.end(); ++it)
                    check(it.value(), where + "/" + (v.is_object() ? it.key() : "[]"));
            }
        };
    int scenes = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(TARN_CONTENT_DIR) + "/scenes")) {
        std::ifstream f(file.path());
        check(nlohmann::json::parse(f), file.path().filename().string());
        ++scenes;
    }
    EXPECT_GT(scenes, 5);
}

TEST(LevelContent, BothCampaignScenesHaveRostersOfTheSameLength) {
    std::vector<size_t> lengths;
    for (const char* name : kCampaignScenes)
        eachComponent(scene(name)["objects"], [&](const nlohmann::json& c) {
            if (c["type"] == "Level1") lengths.push_back(c["enemies"].size());
        });
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_EQ(lengths[0], lengths[1]);
}

TEST(LevelContent, WaveLevelsHoldCreaturesForTwoLevelsInARow) {
    for (const char* name : kCampaignScenes)
        eachComponent(scene(name)["objects"], [&](const nlohmann::json& c) {
            std::string type = c["type"];
            if (type.rfind("Level", 0) != 0 || type == "Level1" || type == "LevelsController")
                return;
            SCOPED_TRACE(std::string(name) + " " + type);
            int ground = c.value("SpawnCount", 0), flying = c.value("FlyingSpawnCount", 0);
            // Level4 sends one more wave of each kind, whatever its limits say.
            int groundWaves = type == "Level4" ? 1 : c.value("Walkcounterout", 1) - 1;
            int flyingWaves = type == "Level4" ? 1 : c.value("FlycounterIn", 1) - 1;
            // A wave comes after 10 ground or 5 flying kills: the first needs enough at start.
            if (ground >= 10) ground += 10 * groundWaves;
            if (flying >= 5) flying += 5 * flyingWaves;
            int target = c["totalEnemy"];
            EXPECT_GE(ground + flying, target + target + 1);
        });
}

TEST(LevelContent, DryHoldsCreaturesForTwoLevelsFromAnEmptyStore) {
    const nlohmann::json dry = scene("Dry");
    int placed = 0, spawned = 0;
    for (const auto& o : dry["objects"])
        if (o.contains("template")) ++placed;  // the scene places only creatures
    eachComponent(dry["objects"], [&](const nlohmann::json& c) {
        if (c["type"] == "SpawnerList") spawned += c.value("amountThings", 0);
    });
    const int target = 4;  // what an empty store gives
    EXPECT_GE(placed + spawned, target + target + 1);
}

// The meshes baked with the game are the ones its levels would build: each scene that gets a
// mesh in its first frame reads it from its baked file (a bake that collected other geometry
// than the game does would be refused, and every first load would build again).
TEST(LevelContent, EveryLevelReadsTheNavigationMeshBakedForIt) {
    app::registerGameStatics();
    int baked = 0;
    for (const char* scene :
         {"Main menu", "LevelSelector 1", "snow green", "snow green 2", "Dry"}) {
        SCOPED_TRACE(scene);
        eng::statics().resetAll();
        eng::HeadlessDevice device;
        eng::Engine engine(eng::EngineConfig{}, device);
        std::vector<std::string> log;
        engine.log().setEchoToStderr(false);
        engine.log().setSink([&](const std::string& l) { log.push_back(l); });
        app::GameSetup setup(engine);
        engine.loadFirstScene(scene);  // names the scene for a failure
        engine.runFrame();
        const eng::NavigationSystem& nav = *eng::NavigationSystem::find(engine);
        if (!nav.hasMesh()) continue;
        EXPECT_EQ(nav.meshSource(), eng::NavigationSystem::MeshSource::Baked);
        for (const std::string& l : log)
            EXPECT_EQ(l.find("navigation:"), std::string::npos) << l;
        ++baked;
    }
    eng::statics().resetAll();
    EXPECT_EQ(baked, 3) << "the three level scenes";
}

}  // namespace
