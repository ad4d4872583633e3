// The busiest level, played the same way every time, must leave the same dumps byte for byte
// as the ones recorded in tests/runner/recorded/. The engine's frame loop, the physics upkeep
// and the creatures' crowd handling are tuned for speed; any reordering of their work shows
// up here as a moved creature, a changed hit point or a different random draw.
//
// When the game's behaviour changes on purpose, record the dumps again:
//     TARN_RECORD_DUMPS=1 build/release/tests/runner/runner_tests --gtest_filter='RecordedDump*'
// and read the diff before committing them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TestContent.h"
#include "Program.h"
#include "eng/Statics.h"

namespace {

namespace fs = std::filesystem;

using testing_support::readFile;

struct BusyRun {
    const char* name;
    std::vector<std::string> flags;
    std::vector<long> dumpFrames;  // 1-based frame numbers to dump at
};
void PrintTo(const BusyRun& r, std::ostream* os) {
    *os << r.name;
}

// Wave level 10 of "snow green": the bot fights through two levels (shots, deaths, damage
// numbers, spawns, the cleared dialog), and a player who stands still is crowded by every
// creature of the first waves (spacing, bites, the failed dialog).
const BusyRun kRuns[] = {
    {"bot", {"--autoplay=2", "--frames", "1900"}, {240, 700, 1300, 1900}},
    {"crowd", {"--frames", "900"}, {200, 420, 900}},
};

class RecordedDumpTest : public ::testing::TestWithParam<BusyRun> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tarnvale-recorded-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(RecordedDumpTest, TheBusiestLevelLeavesTheRecordedDumps) {
    const BusyRun& r = GetParam();
    std::string scenario;
    for (long f : r.dumpFrames)  // scenario frames count from 0
        scenario += std::to_string(f - 1) + " dump " +
                    (dir / (std::to_string(f) + ".json")).string() + "\n";
    std::ofstream(dir / "s.txt") << scenario;
    std::vector<std::string> args = {"--headless",
                                     "--store",
                                     (dir / "s.db").string(),
                                     "--scenario",
                                     (dir / "s.txt").string(),
                                     "--start-scene",
                                     "snow green",
                                     "--static",
                                     "LevelsController.levelNo=10",
                                     "--seed",
                                     "3"};
    args.insert(args.end(), r.flags.begin(), r.flags.end());
    eng::statics().resetAll();
    ASSERT_EQ(app::runProgram(args), 0);
    eng::statics().resetAll();

    const bool record = std::getenv("TARN_RECORD_DUMPS") != nullptr;
    const fs::path recorded = fs::path(TARN_SOURCE_DIR) / "tests/runner/recorded";
    for (long f : r.dumpFrames) {
        const std::string got = readFile(dir / (std::to_string(f) + ".json"));
        ASSERT_FALSE(got.empty()) << "frame " << f << " left no dump";
        const fs::path want = recorded / (std::string(r.name) + "-" + std::to_string(f) + ".json");
        if (record) {
            std::ofstream(want, std::ios::binary) << got;
            continue;
        }
        ASSERT_TRUE(fs::exists(want))
            << want << " is not recorded (TARN_RECORD_DUMPS=1 records it)";
        EXPECT_TRUE(got == readFile(want)) << "the dump of frame " << f << " differs from " << want
                                           << " (TARN_RECORD_DUMPS=1 and git diff show how)";
    }
}

INSTANTIATE_TEST_SUITE_P(BusyLevel, RecordedDumpTest, ::testing::ValuesIn(kRuns),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
