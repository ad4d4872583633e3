// The benchmark program's own main: the Google Benchmark table, then one line per row of the
// performance table against its baseline measured in the same run,
//     ratio <row>: <value>x (<row time> / <baseline time>)
// then the absolute goals, and the whole run as bench-results.md (machine, compiler, date,
// table, ratios). Ratios are read, never gated: the exit code only says whether it ran.
//
// `--results FILE` writes the report elsewhere (default: bench-results.md in the build folder).
#include <benchmark/benchmark.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchReport.h"

namespace {

// "BM_X/16/iterations:600/real_time" is row "BM_X/16": the run's own settings are no part of
// the name the rows look up.
std::string baseName(const std::string& full) {
    // Cuts the name at its slashes and joins again the parts that are not settings.
    std::string out;
    size_t start = 0;
    // The <= lets an empty name, or the empty part after a trailing slash, go through once; find
    // then returns npos and the loop breaks.
    while (start <= full.size()) {
        size_t slash = full.find('/', start);
        std::string part = full.substr(start, slash == std::string::npos ? slash : slash - start);
        // A part with a colon, such as "iterations:600", counts as a setting. A benchmark argument
        // that is given a name ("n:16") would be dropped the same way, and its variants would
        // share one row name, so arguments must stay bare numbers.
        const bool setting =
            part.find(':') != std::string::npos || part == "real_time" || part == "manual_time";
        if (!setting) out += (out.empty() ? "" : "/") + part;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

// What each finished benchmark measured: real time per iteration and its counters.
struct Result {
    // Stays 0 when error is set, so read it only through find, which hides failed results.
    double ns = 0;
    std::map<std::string, double> counters;
    std::string error;
};

// Prints the usual console table and also keeps every accepted run under its short name, for the
// ratios and goals worked out after the run. The Markdown table for the report grows along the
// way.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, Result> results;
    std::vector<std::string> order;
    std::ostringstream table;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Of the aggregates of a repeated benchmark only the mean is kept; median, deviation
            // and the like would otherwise overwrite it under the same short name.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean") continue;
            std::string name = baseName(r.run_name.str());
            Result res;
            if (r.error_occurred) {
                res.error = r.error_message;
            } else {
                // The adjusted time is per iteration in the benchmark's own unit, and the
                // multiplier is how many of those units make a second. 2.5 in milliseconds gives
                // 2.5 / 1000 * 1e9 = 2,500,000 ns, so rows in different units can be compared.
                res.ns =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
                for (const auto& [k, c] : r.counters)
                    res.counters[k] = c.value;
            }
            if (!results.count(name)) order.push_back(name);
            // The last report of a name wins. With repetitions the library reports the single runs
            // before the aggregates, so the mean ends up here, while the table keeps a line for
            // each.
            results[name] = res;
            table << "| " << name << " | "
                  << (res.error.empty() ? bench::formatTime(res.ns) : "skipped: " + res.error)
                  << " | " << (res.error.empty() ? std::to_string(r.iterations) : "") << " |";
            for (const auto& [k, v] : res.counters)
                table << ' ' << k << '=' << bench::formatNumber(v);
            table << '\n';
        }
        // The console gets all runs, including the aggregates skipped above.
        ConsoleReporter::ReportRuns(runs);
    }

    // Gives nullptr both for a benchmark that did not run, for example when filtered out, and for
    // one that failed. Callers then ask errorOf for the reason. The pointer leads into the map, so
    // it must not outlive the reporter.
    const Result* find(const std::string& name) const {
        auto it = results.find(name);
        return it == results.end() || !it->second.error.empty() ? nullptr : &it->second;
    }
    // Call it after find has returned nullptr: for a measured benchmark it returns an empty
    // string, which a Pair takes to mean success.
    std::string errorOf(const std::string& name) const {
        auto it = results.find(name);
        return it == results.end() ? "not run" : it->second.error;
    }
};

// A row: its time and its baseline's, or why it has none.
struct Pair {
    // Both times are in ns and count only when why is empty.
    double row = 0, base = 0;
    std::string why;
};

using RowFn = std::function<Pair(const CollectingReporter&)>;

Pair plain(const CollectingReporter& rep, const std::string& row, const std::string& base) {
    const Result* r = rep.find(row);
    const Result* b = rep.find(base);
    // A missing row is reported before a missing baseline, so the output names one reason even
    // when both are absent.
    if (!r) return {0, 0, rep.errorOf(row)};
    if (!b) return {0, 0, rep.errorOf(base)};
    return {r->ns, b->ns, ""};
}

// The frame's per-component cost: what N components add to an empty scene's frame, per
// component, against one virtual call of the plain loop over N objects.
Pair perComponent(const CollectingReporter& rep, int n) {
    const std::string row = "BM_EngineFrameStep/" + std::to_string(n);
    const std::string empty = "BM_EngineFrameStep/0";
    const std::string base = "BM_PlainVirtualLoop/" + std::to_string(n);
    const Result* r = rep.find(row);
    const Result* e = rep.find(empty);
    const Result* b = rep.find(base);
    // Picks the first missing one in the order row, empty scene, baseline.
    if (!r || !e || !b) return {0, 0, rep.errorOf(!r ? row : !e ? empty : base)};
    // Noise can make the filled frame come out faster than the empty one, so the difference is
    // held at zero. With n = 16, a frame of 1800 ns, an empty one of 200 ns and a loop of 160 ns,
    // this gives 100 ns against 10 ns, printed as a ratio of 10.
    return {std::max(0.0, r->ns - e->ns) / n, b->ns / n, ""};
}

// Pairs a printed label with the function that looks up its times; the function is called once all
// benchmarks have finished.
struct Row {
    std::string name;
    RowFn fn;
};

// The benchmark names here must equal what baseName leaves of the registered ones. A renamed
// benchmark breaks nothing at compile time: its row just prints "skipped: not run".
std::vector<Row> ratioRows() {
    std::vector<Row> rows;
    // The lambdas below copy n, because they are called long after this loop has ended.
    for (int n : {16, 256, 4096})
        rows.push_back({"frame step per component " + std::to_string(n) + " / plain virtual loop",
                        [n](const CollectingReporter& r) { return perComponent(r, n); }});
    rows.push_back({"busiest level / first scene", [](const CollectingReporter& r) {
                        return plain(r, "BM_BusiestLevelFrame", "BM_FirstSceneHeadlessFrame");
                    }});
    // The row for 10 creatures is compared with itself, so it reads as 1 when measured.
    for (int n : {10, 100, 1000})
        rows.push_back(
            {std::to_string(n) + " creatures / 10 creatures", [n](const CollectingReporter& r) {
                 return plain(r, "BM_LevelFrameCreatures/" + std::to_string(n),
                              "BM_LevelFrameCreatures/10");
             }});
    rows.push_back(
        {"rocket blast among 50 colliders / among none", [](const CollectingReporter& r) {
             return plain(r, "BM_RocketBlast/50", "BM_RocketBlast/0");
         }});
    rows.push_back({"level frame with 30 agents / with none", [](const CollectingReporter& r) {
                        return plain(r, "BM_LevelFrameAgents/30", "BM_LevelFrameAgents/0");
                    }});
    rows.push_back(
        {"save with one key changed / plain sqlite3 transaction", [](const CollectingReporter& r) {
             return plain(r, "BM_StoreSaveOneKey", "BM_SqliteInsertOrReplace");
         }});
    rows.push_back({"save with nothing changed / an empty call", [](const CollectingReporter& r) {
                        return plain(r, "BM_StoreSaveNothing", "BM_EmptyCall");
                    }});
    rows.push_back({"level scene load / nlohmann parse", [](const CollectingReporter& r) {
                        return plain(r, "BM_LevelSceneLoad", "BM_LevelSceneJsonParse");
                    }});
    rows.push_back({"level scene first load / nlohmann parse", [](const CollectingReporter& r) {
                        return plain(r, "BM_LevelSceneFirstLoad", "BM_LevelSceneJsonParse");
                    }});
    rows.push_back({"headless cold start / tarnvale --version", [](const CollectingReporter& r) {
                        return plain(r, "BM_HeadlessColdStart", "BM_VersionStart");
                    }});
    rows.push_back({"windowed level frame / clear-and-swap frame", [](const CollectingReporter& r) {
                        Pair p = plain(r, "BM_WindowedLevelFrame", "BM_WindowedClearSwapFrame");
                        // Replaces the reason only when the pair has already failed and DISPLAY is
                        // unset; a failure with a display present keeps its own message.
                        if (!p.why.empty() && std::getenv("DISPLAY") == nullptr)
                            p.why = "no display";
                        return p;
                    }});
    return rows;
}

// The goals of the performance table that are absolute figures.
struct Goal {
    // One limit on one figure. The pair of counter and atLeast decides which figure is read and in
    // which direction it is compared.
    std::string name;
    std::string bench;
    std::string counter;  // empty: the benchmark's time
    double limit;         // in ns for times, in the counter's own unit otherwise
    bool atLeast;         // true: the value must reach the limit
    std::string unit;     // for counters
};

// Time limits are in ns, so 10e3 is 10 µs and 300e6 is 300 ms. A limit of 0 stands for a figure
// that is shown without a verdict, except for window_libraries, where main treats 0 as a real
// limit.
const std::vector<Goal>& goals() {
    static const std::vector<Goal> g = {
        {"busiest level frame", "BM_BusiestLevelFrame", "", 10e3, false, ""},
        {"level frame with 1000 creatures", "BM_LevelFrameCreatures/1000", "", 2e6, false, ""},
        {"headless start to first frame and exit", "BM_HeadlessColdStart", "", 8e6, false, ""},
        {"headless start maps a window, audio or GL library", "BM_HeadlessColdStart",
         "window_libraries", 0, false, ""},
        {"windowed first frame at 1280x720", "BM_WindowedFirstFrame", "", 300e6, false, ""},
        {"windowed level frame rate", "BM_WindowedLevelFrame", "frames_per_second", 300, true,
         "fps"},
        {"windowed peak RSS", "BM_WindowedFirstFrame", "peak_rss_mb", 120, false, "MB"},
        {"headless level peak RSS", "BM_HeadlessLevelRun", "peak_rss_mb", 0, false, "MB"},
    };
    return g;
}

std::string machine() {
    std::string cpu = "unknown CPU";
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("model name", 0) == 0) {
            // The line reads "model name", a tab, then ": " and the name, so + 2 steps over the
            // colon and the space. The file repeats the line for each logical processor, hence the
            // break after the first.
            cpu = line.substr(line.find(':') + 2);
            break;
        }
    // Zeroed first, so a failing uname leaves empty strings to print.
    utsname u{};
    uname(&u);
    std::ostringstream os;
    os << cpu << ", " << std::thread::hardware_concurrency() << " cores, " << u.sysname << ' '
       << u.release << ' ' << u.machine;
    return os.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string resultsPath = TARN_BENCH_RESULTS;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // Taken out before the library sees the arguments, since it would report --results as
        // unrecognized. Without a value after it, the flag stays in the list and the program ends
        // with 2.
        if (std::strcmp(argv[i], "--results") == 0 && i + 1 < argc) {
            resultsPath = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    // Initialize removes the flags it knows and lowers n to match, so whatever remains beyond the
    // program name is an unknown argument.
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 2;

    CollectingReporter rep;
    // Returns when all selected benchmarks are done; everything below only reads what rep has
    // collected.
    benchmark::RunSpecifiedBenchmarks(&rep);

    std::ostringstream ratios;
    for (const Row& row : ratioRows()) {
        Pair p = row.fn(rep);
        ratios << "ratio " << row.name << ": ";
        // A reason takes the place of the figures. Otherwise the ratio is row over baseline, with
        // 0 printed for a baseline of zero to avoid dividing by it.
        if (!p.why.empty())
            ratios << "skipped: " << p.why;
        else
            ratios << bench::formatNumber(p.base > 0 ? p.row / p.base : 0) << "x ("
                   << bench::formatTime(p.row) << " / " << bench::formatTime(p.base) << ")";
        ratios << '\n';
    }
    std::ostringstream goalLines;
    for (const Goal& g : goals()) {
        const Result* r = rep.find(g.bench);
        goalLines << "goal " << g.name << ": ";
        if (!r) {
            goalLines << "skipped: " << rep.errorOf(g.bench) << '\n';
            continue;
        }
        // The time is the default figure; a goal that names a counter replaces it below, or is
        // skipped when the benchmark did not set that counter.
        double v = r->ns;
        if (!g.counter.empty()) {
            auto it = r->counters.find(g.counter);
            if (it == r->counters.end()) {
                goalLines << "skipped: no " << g.counter << '\n';
                continue;
            }
            v = it->second;
        }
        // Limits are inclusive in both directions: exactly 300 fps holds a goal of at least 300.
        const bool held = g.atLeast ? v >= g.limit : v <= g.limit;
        // Formats the value and the limit alike, so both appear in the same unit. It refers to g,
        // so it is valid only within this pass of the loop.
        auto show = [&](double x) {
            return g.counter.empty() ? bench::formatTime(x) : bench::formatNumber(x) + g.unit;
        };
        goalLines << show(v);
        // A missed goal changes only the printed word, not the exit code.
        if (g.limit > 0 || g.counter == "window_libraries")
            goalLines << " (goal " << (g.atLeast ? ">= " : "<= ") << show(g.limit) << ") "
                      << (held ? "held" : "missed");
        goalLines << '\n';
    }
    std::cout << '\n' << ratios.str() << goalLines.str() << std::flush;

    std::time_t now = std::time(nullptr);
    char date[64];
    // gmtime gives UTC, which the literal "UTC" in the format relies on.
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    std::ofstream out(resultsPath);
    out << "# Benchmark results\n\n"
        << "- machine: " << machine() << "\n- compiler: GCC " << __VERSION__ << "\n- date: " << date
        << "\n- display: " << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "none")
        << "\n\n| benchmark | time per iteration | iterations | counters |\n|---|---|---|---|\n"
        << rep.table.str() << "\n## Ratios\n\n```\n"
        << ratios.str() << "```\n\n## Goals\n\n```\n"
        << goalLines.str() << "```\n";
    // The ratios and goals are on the console by now, so a bad path costs only the report file.
    if (!out) {
        std::cerr << "tarnvale_bench: " << resultsPath << ": cannot be written\n";
        return 1;
    }
    std::cout << "results written to " << resultsPath << '\n';
    return 0;
}
