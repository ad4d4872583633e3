// The window's size and mode kept in the user's settings file between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "WindowSettings.h"
#include "eng/Settings.h"

namespace fs = std::filesystem;
using app::WindowSettings;

namespace {

// Checks that the window's size and mode survive a write and a read of the settings file, and that
// neither call harms what else is in it. Every test takes its own path from fresh(), which clears
// the leftovers of an earlier run and does not create the folders, so a test that writes the file
// by hand must create them first. WindowSettings::read gives an empty optional whenever the file
// has no usable size.
fs::path fresh(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("tarn-window-settings-" + name);
    fs::remove_all(dir);
    return dir / "tarnvale" / "settings.json";
}

std::string text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(WindowSettings, RemembersSizeAndModeBesideTheOtherSettings) {
    fs::path file = fresh("keep");
    EXPECT_FALSE(WindowSettings::read(file.string())) << "nothing remembered yet";
    std::string error;
    // The folders do not exist yet, so write has to create them. The extra parentheses keep the
    // macro from splitting its argument at the commas inside the braces.
    ASSERT_TRUE((WindowSettings{1600, 900, true}.write(file.string(), error))) << error;
    std::optional<WindowSettings> back = WindowSettings::read(file.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 1600);
    EXPECT_EQ(back->height, 900);
    EXPECT_TRUE(back->fullscreen);

    // The player's other settings stay, and the file still loads as settings.
    std::ofstream(file) << R"({"ads.vendor.app_id": "abc", "window.width": 800})";
    ASSERT_TRUE((WindowSettings{1024, 768, false}.write(file.string(), error))) << error;
    nlohmann::json j = nlohmann::json::parse(text(file));
    EXPECT_EQ(j["ads.vendor.app_id"], "abc");
    EXPECT_EQ(j["window.width"], 1024);
    EXPECT_EQ(j["window.fullscreen"], false);
    eng::Settings settings;
    // With the environment switched off, the values below can only come from the file.
    settings.setUseEnvironment(false);
    settings.loadFile(file.string());
    EXPECT_EQ(settings.get("ads.vendor.app_id"), "abc");
    EXPECT_EQ(settings.getNumber("window.height", 0), 768);
}

TEST(WindowSettings, ABrokenFileIsLeftAloneAndNamed) {
    fs::path file = fresh("broken");
    fs::create_directories(file.parent_path());
    // Cut off after a comma, so it does not parse. Rewriting it would lose the player's app id,
    // hence write must fail and leave the bytes alone.
    const std::string broken = "{\"ads.vendor.app_id\": \"abc\",";
    std::ofstream(file) << broken;
    std::string error;
    EXPECT_FALSE((WindowSettings{1600, 900, false}.write(file.string(), error)));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(text(file), broken) << "nothing lost";
    EXPECT_FALSE(WindowSettings::read(file.string()));
}

TEST(WindowSettings, SizesOutOfRangeOrOfTheWrongKindAreNotUsed) {
    // In order: a width too small, a height too large, a width given as a string, no width at all,
    // and a top level that is not an object.
    const char* cases[] = {
        R"({"window.width": 10, "window.height": 720})",
        R"({"window.width": 1280, "window.height": 99999})",
        R"({"window.width": "1280", "window.height": 720})",
        R"({"window.height": 720})",
        R"([1280, 720])",
    };
    fs::path file = fresh("range");
    fs::create_directories(file.parent_path());
    for (const char* c : cases) {
        // Opening the stream truncates the file, so each case stands alone, and it is closed again
        // before read opens it.
        std::ofstream(file) << c;
        EXPECT_FALSE(WindowSettings::read(file.string())) << c;
    }
}
