/*
 * Formats nanosecond times as short text and runs a program from the build folder as a timed child
 * process. runChild prepares the arguments and environment, spawns the child with its output
 * discarded, waits for it, and only then reads the peak memory file and judges the exit status.
 * Spawn, wait and exit failures come back in the ChildRun's error.
 */
#include "BenchReport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace bench {

std::string formatNumber(double v) {
    char buf[32];
    // Keeps about three significant digits: 123.4 gives "123", 12.34 gives "12.3", 1.234 gives
    // "1.23".
    std::snprintf(buf, sizeof buf, v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : "%.2f", v);
    return buf;
}

std::string formatTime(double ns) {
    // The unit is picked before rounding: 1234567 gives "1.23 ms", but 999.6 gives "1000 ns".
    if (ns < 1e3) return formatNumber(ns) + " ns";
    if (ns < 1e6) return formatNumber(ns / 1e3) + " us";
    if (ns < 1e9) return formatNumber(ns / 1e6) + " ms";
    return formatNumber(ns / 1e9) + " s";
}

ChildRun runChild(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& extraEnv, bool measurePeak) {
    ChildRun run;
    const std::string build = TARN_BUILD_DIR;
    const std::string programPath = build + "/" + program;
    // The process id keeps benchmark processes running at the same time off each other's file.
    const std::string peakFile = build + "/bench-peak-rss-" + std::to_string(::getpid()) + ".txt";
    const std::string path = measurePeak ? build + "/bench/tarnvale_peak_rss" : programPath;
    std::vector<std::string> argStore{path};
    if (measurePeak) argStore.insert(argStore.end(), {peakFile, programPath});
    argStore.insert(argStore.end(), args.begin(), args.end());
    // These pointers refer into argStore, which must not change until the spawn.
    std::vector<char*> argv;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Extra entries go first, so a lookup that takes the first match, as glibc's getenv does,
    // prefers them to inherited duplicates.
    std::vector<std::string> envStore(extraEnv);
    for (char** e = environ; *e; ++e)
        envStore.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        run.error = path + ": " + std::strerror(rc);
        return run;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) {
        run.error = path + ": lost its process";
        return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (measurePeak) {
        // A missing or unreadable figure counts as 0.
        long kib = 0;
        if (std::FILE* in = std::fopen(peakFile.c_str(), "r")) {
            if (std::fscanf(in, "%ld", &kib) != 1) kib = 0;
            std::fclose(in);
        }
        std::remove(peakFile.c_str());
        run.peakRssMb = static_cast<double>(kib) / 1024.0;
    }
    // A child ended by a signal has no exit code and is reported as -1.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok)
        run.error = program + " exited with " +
                    std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return run;
}

}  // namespace bench
