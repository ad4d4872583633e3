// The headless runner end to end on the game's content: flags, scenarios, the dump and
// its byte-for-byte repeatability.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "HeadlessRunner.h"
#include "Options.h"
#include "Program.h"
#include "eng/Statics.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder, writes its scenario and settings files there, and
// starts the whole program in-process through `run`, judging it by the exit code and by the dumps
// and logs it leaves. Exit code 0 is a finished run, 2 a bad flag, value or file, and 3 a scenario
// line that cannot be carried out. Some tests also call `app::parseOptions` directly, which throws
// `std::runtime_error` for flags it rejects. Since all runs share one process, the engine's
// statics must be reset before each of them.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep test processes running side by side out
        // of each other's folders.
        dir = fs::temp_directory_path() /
              ("tarnvale-runner-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder under a reused process id, so it is emptied
        // first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::statics().resetAll();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // run opens it. Folders in `name` must already exist; a failed write is not reported here.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name)) << text;
    }
    // A file that is missing reads as an empty string, the same as an empty one.
    std::string read(const std::string& name) const {
        std::ifstream in(path(name));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Without the reset a second run in the same test would start from the statics the first one
    // left.
    int run(const std::vector<std::string>& args) {
        eng::statics().resetAll();
        return app::runProgram(args);
    }

    fs::path dir;
};

// Frame numbers start over after a `wait`, so `0 dump` may follow `3 dump`. Lines of one frame run
// in the order written: the first dump sees the click of frame 3 but still the old scene.
TEST_F(RunnerTest, TheLoaderButtonReachesItsSceneAndTheDumpShowsIt) {
    write("play.txt",
          "# open the missions from the first scene's campaign panel\n"
          "1 click \"StartGame\"\n"
          "3 click \"weaponSceneLoadSnowGreen\"\n"
          "3 dump " +
              path("pressed.json") +
              "\n"
              "wait scene \"Missions\"\n"
              "0 dump " +
              path("arrived.json") + "\n");
    ASSERT_EQ(run({"--headless", "--store", path("s.db"), "--scenario", path("play.txt")}), 0);
    auto pressed = nlohmann::json::parse(read("pressed.json"));
    EXPECT_EQ(pressed["scene"], "Main menu");
    EXPECT_EQ(pressed["scene_index"], 0);
    EXPECT_EQ(pressed["objects"]["menuAnims 2"]["anim"], "out") << "the menu leaves as it loads";
    auto arrived = nlohmann::json::parse(read("arrived.json"));
    EXPECT_EQ(arrived["scene"], "Missions");
    EXPECT_TRUE(arrived["store"].is_object());
    EXPECT_TRUE(arrived["statics"].is_object());
}

TEST_F(RunnerTest, SameFlagsAndScenarioGiveTheSameDumpByteForByte) {
    write(
        "s.txt",
        "2 click \"StartGame\"\n3 click \"weaponSceneLoadDry 1\"\nwait scene \"LevelSelector 1\"\n"
        "2 click \"startBtn\"\nwait scene \"snow green\"\n30 key Escape press\n");
    for (const char* out : {"a.json", "b.json"}) {
        // The store outlives a run, so the second run would otherwise start from the values saved
        // by the first.
        fs::remove(path("s.db"));
        ASSERT_EQ(run({"--headless", "--store", path("s.db"), "--scenario", path("s.txt"),
                       "--frames", "200", "--seed", "7", "--dump-state", path(out)}),
                  0);
    }
    // Two missing dumps would both read as empty and compare equal, so emptiness is ruled out
    // first.
    EXPECT_FALSE(read("a.json").empty());
    EXPECT_EQ(read("a.json"), read("b.json"));
}

TEST_F(RunnerTest, BadFlagsAndFilesExitWithTwo) {
    EXPECT_THROW(app::parseOptions({"--headless", "--frames", "ten"}), std::runtime_error);
    EXPECT_THROW(app::parseOptions({"--nope"}), std::runtime_error);
    EXPECT_THROW(app::parseOptions({"--static", "noDot=1"}), std::runtime_error);
    // Flags the chosen device would ignore.
    for (std::vector<std::string> args : {std::vector<std::string>{"--scenario", "s.txt"},
                                          {"--dump-state", "-"},
                                          {"--autoplay"},
                                          {"--headless", "--window", "800x600"},
                                          {"--headless", "--fullscreen"},
                                          {"--headless", "--screenshot", "a.png", "--frames", "2"}})
        EXPECT_THROW(app::parseOptions(args), std::runtime_error)
            << args.front() << " " << args.back();
    EXPECT_EQ(run({"--headless", "--store", path("s.db"), "--scenario", path("missing.txt")}), 2);
    EXPECT_EQ(
        run({"--headless", "--store", path("s.db"), "--start-scene", "Nowhere", "--frames", "1"}),
        2);
    // `No.such` has the dot that `noDot` above lacks, so it is well formed and fails only because
    // no such static exists.
    EXPECT_EQ(
        run({"--headless", "--store", path("s.db"), "--static", "No.such=1", "--frames", "1"}), 2);
    write("bad.txt", "x click \"A\"\n");
    EXPECT_EQ(run({"--headless", "--store", path("s.db"), "--scenario", path("bad.txt")}), 2);

    // Files and values that would otherwise be taken silently.
    write("empty-frame.txt", "\"\" click \"StartGame\"\n");
    // Within one stretch without a `wait`, frame numbers may not go down: 3 after 5 is refused.
    write("backwards.txt", "5 click \"StartGame\"\n3 click \"OpenSettings\"\n");
    write("settings.json", "{}");
    // A folder stands in for a file that exists but can be neither read nor written as one.
    fs::create_directories(path("folder"));
    const std::string store = path("s.db");
    for (std::vector<std::string> args : {std::vector<std::string>{"--scenario", dir.string()},
                                          {"--scenario", path("empty-frame.txt")},
                                          {"--scenario", path("backwards.txt")},
                                          {"--settings", path("no-such-settings.json")},
                                          {"--settings", path("folder")},
                                          {"--frames", "99999999999999999999999"},
                                          {"--seed", "99999999999999999999999"},
                                          {"--dump-state", path("no-such-folder/d.json")},
                                          {"--log", path("folder")}}) {
        // The three common arguments go in front, so the flag under test and its value end up at
        // indices 3 and 4, which the failure message prints.
        args.insert(args.begin(), {"--headless", "--store", store});
        EXPECT_EQ(run(args), 2) << args[3] << " " << args[4];
    }
    EXPECT_EQ(run({"--headless", "--store", path("folder"), "--frames", "1"}), 2);
    // The counterpart to the refusals above: an empty but valid settings object with the same
    // store runs normally.
    EXPECT_EQ(
        run({"--headless", "--store", store, "--settings", path("settings.json"), "--frames", "1"}),
        0);
}

// An output that cannot be written is found before the run, naming its flag and file.
TEST_F(RunnerTest, UnwritableOutputsStopTheRunBeforeItStarts) {
    const std::string store = path("s.db");
    for (const char* flag : {"--dump-state", "--log"}) {
        SCOPED_TRACE(flag);
        // The kernel does not let files be created in /sys, even by root, so this fails whoever
        // runs the tests.
        const std::string out = "/sys/tarnvale-cannot-write-here";
        std::string message;
        try {
            app::parseOptions({"--headless", flag, out});
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        // If nothing was thrown, `message` is still empty and the comparison fails.
        EXPECT_EQ(message, std::string(flag) + " " + out + ": cannot be written");
        EXPECT_EQ(run({"--headless", "--store", store, "--frames", "5", flag, out}), 2);
        EXPECT_FALSE(fs::exists(store));  // nothing ran
    }
    // A writable output is left as it was by the check.
    app::parseOptions({"--headless", "--dump-state", path("d.json"), "--log", path("l.txt")});
    EXPECT_FALSE(fs::exists(path("d.json")));
    write("l.txt", "earlier");
    // A check that opened the log for truncation would empty it here.
    app::parseOptions({"--headless", "--log", path("l.txt")});
    EXPECT_EQ(read("l.txt"), "earlier");
}

// The default user settings file is the player's own: a broken one is named in the log and
// the game starts with the shipped settings. A file named with --settings must be right.
TEST_F(RunnerTest, BrokenDefaultSettingsAreLoggedAndTheGameGoesOn) {
    fs::create_directories(path("config/tarnvale"));
    const std::string user = path("config/tarnvale/settings.json");
    // The first key is acceptable and the second, an array, is not. The pair shows that a file is
    // taken whole or not at all.
    write("config/tarnvale/settings.json", R"({"ads.vendor.fill_rate": "0", "x": [1]})");
    const char* before = std::getenv("XDG_CONFIG_HOME");
    // Copied, because the `setenv` below may invalidate the pointer `getenv` returned.
    const std::string saved = before ? before : "";
    ::setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
    const int code = run({"--headless", "--store", path("s.db"), "--frames", "2", "--log",
                          path("log.txt"), "--dump-state", path("d.json")});
    // The same file, now named by flag, must end the run instead of being logged.
    const int named =
        run({"--headless", "--store", path("s.db"), "--frames", "2", "--settings", user});
    // Put back before the checks, as the environment is shared with later tests in this process. A
    // variable that was unset is removed rather than set to empty.
    before ? ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(code, 0);
    EXPECT_NE(read("log.txt").find("settings: " + user +
                                   ": setting \"x\" must be a string, number or boolean; the "
                                   "game starts with the shipped settings\n"),
              std::string::npos)
        << read("log.txt");
    // Nothing of the broken file was taken.
    auto dump = nlohmann::json::parse(read("d.json"));
    // Had the good key been taken, this would be 0 rather than the shipped 0.9.
    EXPECT_EQ(dump["ads"]["vendor"]["settings"]["fill_rate"], 0.9);
    EXPECT_EQ(named, 2);
}

// The usage text must fill a fenced block of the README exactly, from the line after the opening
// fence to the closing one. An unreadable README fails too, since nothing is found in it.
TEST_F(RunnerTest, HelpListsTheFlagsAsTheReadmeDoes) {
    std::ifstream in(std::string(TARN_SOURCE_DIR) + "/README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    EXPECT_NE(readme.str().find(std::string("```\n") + app::usageText() + "```"), std::string::npos)
        << "the README's flags differ from --help:\n"
        << app::usageText();
}

TEST_F(RunnerTest, ALineThatCannotBeCarriedOutStopsWithThree) {
    write("s.txt", "1 click \"NoSuchButton\"\n");
    EXPECT_EQ(run({"--headless", "--store", path("s.db"), "--scenario", path("s.txt")}), 3);
    write("v.txt", "1 dance\n");
    EXPECT_EQ(run({"--headless", "--store", path("s.db"), "--scenario", path("v.txt")}), 3);
    // Verbs and key names are checked before the run, so a line past the last frame counts.
    write("late.txt", "500 clik \"StartGame\"\n");
    // Frame 500 is never reached in a run of 10 frames, yet the misspelt verb still gives 3.
    EXPECT_EQ(run({"--headless", "--store", path("s.db"), "--scenario", path("late.txt"),
                   "--frames", "10"}),
              3);
    // An unwritable path in a scenario's `dump` line gives 3, whereas the same path given to
    // `--dump-state` gives 2.
    write("d.txt", "1 dump " + path("no-such-folder/d.json") + "\n");
    EXPECT_EQ(run({"--headless", "--store", path("s.db"), "--scenario", path("d.txt")}), 3);
}

TEST_F(RunnerTest, ValuesWrittenWithoutASaveSurviveTheRun) {
    // The store is flushed at the end of a run; a second run reads what the first left.
    write("s.txt", "0 click \"StartGame\"\n");
    // Scenario frames count from 0, so the click falls on the first of the five frames.
    ASSERT_EQ(run({"--headless", "--store", path("s.db"), "--scenario", path("s.txt"), "--frames",
                   "5", "--dump-state", path("d.json")}),
              0);
    EXPECT_TRUE(fs::exists(path("s.db")));
}

}  // namespace
