#pragma once
// How the benchmark program prints times and numbers, and how its benchmarks start other
// processes of the build (cold starts, peak memory of whole runs).
#include <string>
#include <vector>

namespace bench {

// "812 ns", "12.4 us", "3.10 ms", "1.20 s".
std::string formatTime(double ns);
// Three significant digits.
std::string formatNumber(double v);

struct ChildRun {
    bool ok = false;       // started and exited with 0
    double seconds = 0;    // from the spawn to the exit, on the wall clock
    double peakRssMb = 0;  // the child's own peak resident memory, when asked for
    std::string error;
};
// Runs a program of the build folder (e.g. "tarnvale") with these arguments, its output to
// /dev/null, with extra "NAME=VALUE" environment entries. With measurePeak the program runs
// under tarnvale_peak_rss, which reads its peak without this process's memory in it (one fork
// more on the wall clock).
ChildRun runChild(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& extraEnv = {}, bool measurePeak = false);

}  // namespace bench
