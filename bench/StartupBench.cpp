// What starting the game costs: `tarnvale --headless` from the spawn to the end of its first
// frame and exit, against `tarnvale --version` (the same program, which starts and exits);
// which window, audio or GL libraries a headless run maps; and the peak memory of a headless
// level run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchReport.h"

namespace {

namespace fs = std::filesystem;

fs::path scratchDir() {
    fs::path dir =
        fs::temp_directory_path() / ("tarnvale-bench-start-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// Libraries of the window, sound and GL a run loaded, as the dynamic loader reports them.
int windowLibrariesMapped(const std::vector<std::string>& args, const fs::path& dir) {
    const fs::path log = dir / "ld";
    bench::ChildRun run =
        bench::runChild("tarnvale", args, {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + log.string()});
    if (!run.ok) return -1;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("ld.", 0) != 0) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            // One "generating link map" line for every library the loader maps.
            if (line.find("generating link map") == std::string::npos) continue;
            for (const char* lib : {"libSDL2", "libX11", "libxcb", "libGL", "libEGL", "libasound",
                                    "libpulse", "libimgui"})
                if (line.find(lib) != std::string::npos) {
                    ++count;
                    break;
                }
        }
        fs::remove(entry.path());
    }
    return count;
}

void BM_HeadlessColdStart(benchmark::State& state) {
    const fs::path dir = scratchDir();
    const std::vector<std::string> args = {"--headless",
                                           "--frames",
                                           "1",
                                           "--store",
                                           (dir / "s.db").string(),
                                           "--settings",
                                           (dir / "settings.json").string()};
    std::ofstream(dir / "settings.json") << "{}";
    for (auto _ : state) {
        bench::ChildRun run = bench::runChild("tarnvale", args);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
    }
    state.counters["window_libraries"] = windowLibrariesMapped(args, dir);
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessColdStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

void BM_VersionStart(benchmark::State& state) {
    for (auto _ : state) {
        bench::ChildRun run = bench::runChild("tarnvale", {"--version"});
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
    }
}
BENCHMARK(BM_VersionStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

// Ten seconds of the busiest level without a window: its peak resident memory.
void BM_HeadlessLevelRun(benchmark::State& state) {
    const fs::path dir = scratchDir();
    double peak = 0;
    for (auto _ : state) {
        bench::ChildRun run = bench::runChild(
            "tarnvale",
            {"--headless", "--frames", "600", "--store", (dir / "s.db").string(), "--start-scene",
             "snow green", "--static", "LevelsController.levelNo=10"},
            {}, true);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakRssMb);
    }
    state.counters["peak_rss_mb"] = peak;
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessLevelRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
