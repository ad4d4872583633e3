#pragma once
// A content folder written to a temporary directory, so engine tests use small scenes of
// their own instead of the game's.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eng/Engine.h"

namespace testing_support {

// A whole file as bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class TestContent {
public:
    explicit TestContent(const std::vector<std::string>& scenes) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("tarnvale-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "templates");
        std::string list = "{\"scenes\": [";
        for (size_t i = 0; i < scenes.size(); ++i)
            list += (i ? ", \"" : "\"") + scenes[i] + "\"";
        write("build.json", list + "]}");
        write("audio.json", R"({"click": {"duration": 0.5}, "music": {"duration": 4}})");
        write("settings.json", R"({"links.site": "https://example.org/"})");
        for (auto& s : scenes)
            write("scenes/" + s + ".json", R"({"objects": []})");
    }
    ~TestContent() { std::filesystem::remove_all(dir_); }
    TestContent(const TestContent&) = delete;
    TestContent& operator=(const TestContent&) = delete;

    void write(const std::string& rel, const std::string& text) const {
        std::ofstream(dir_ / rel) << text;
    }
    void scene(const std::string& name, const std::string& json) const {
        write("scenes/" + name + ".json", json);
    }
    void objectTemplate(const std::string& name, const std::string& json) const {
        write("templates/" + name + ".json", json);
    }
    std::string dir() const { return dir_.string(); }
    // An engine configuration on this content: a store in memory, no environment settings.
    eng::EngineConfig config() const {
        eng::EngineConfig cfg;
        cfg.contentDir = dir();
        cfg.useEnvironment = false;
        return cfg;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace testing_support
