// Bakes the navigation mesh of every scene of the build list that has one into the folder
// given on the command line, "<scene>.navmesh", as the game builds it: each scene is loaded on
// its own into the whole game and runs its first frame, in which the mesh is built from the
// scene's colliders. Files of scenes that have no mesh (any more) are removed.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>

#include "GameSetup.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Navigation.h"
#include "eng/Statics.h"

namespace fs = std::filesystem;

namespace {

struct Game {
    eng::HeadlessDevice device;
    eng::Engine engine;
    app::GameSetup setup;
    explicit Game(const std::string& contentDir)
        : engine(config(contentDir), device), setup(engine) {
        engine.log().setEchoToStderr(false);
        // Built from the colliders, never read from an earlier bake.
        eng::NavigationSystem::find(engine)->setBakedMeshDir("");
    }
    static eng::EngineConfig config(const std::string& contentDir) {
        eng::EngineConfig cfg;
        cfg.contentDir = contentDir;  // a store in memory, the shipped settings
        cfg.useEnvironment = false;
        return cfg;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONTENT_FOLDER OUTPUT_FOLDER\n", argv[0]);
        return 1;
    }
    const std::string contentDir = argv[1];
    const fs::path out = argv[2];
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "navbake: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    std::set<std::string> baked;
    try {
        const std::vector<std::string> scenes = Game(contentDir).engine.buildList();
        for (const std::string& scene : scenes) {
            eng::statics().resetAll();
            Game game(contentDir);
            game.engine.loadFirstScene(scene);
            game.engine.runFrame();
            const eng::NavigationSystem* nav = eng::NavigationSystem::find(game.engine);
            if (!nav->hasMesh()) continue;
            const std::string file = eng::NavigationSystem::bakedMeshFileName(scene);
            std::string error;
            if (!nav->writeBakedMesh((out / file).string(), error)) {
                std::fprintf(stderr, "navbake: %s\n", error.c_str());
                return 1;
            }
            baked.insert(file);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "navbake: %s\n", e.what());
        return 1;
    }
    eng::statics().resetAll();
    for (const auto& entry : fs::directory_iterator(out, ec))
        if (entry.path().extension() == ".navmesh" && !baked.count(entry.path().filename()))
            fs::remove(entry.path(), ec);
    return 0;
}
