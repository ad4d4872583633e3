// A writer killed at random moments must leave the store as of its last completed save.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "eng/PreferenceStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Reads what the writer reports until `deadline` or until it closes its end.
void readUntil(int fd, Clock::time_point deadline, std::string& out) {
    char buf[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (ready <= 0) return;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return;
        out.append(buf, static_cast<size_t>(n));
    }
}

// The last complete line of the writer's reports, or `fallback` when there is none.
int lastReported(const std::string& out, int fallback) {
    size_t end = out.rfind('\n');
    if (end == std::string::npos) return fallback;
    std::string complete = out.substr(0, end);
    size_t start = complete.rfind('\n');
    return std::stoi(complete.substr(start == std::string::npos ? 0 : start + 1));
}

TEST(PreferenceStoreCrash, KilledWriterLeavesItsLastCompletedSave) {
    std::string dirTemplate = (fs::temp_directory_path() / "tarn_store_crash_XXXXXX").string();
    ASSERT_NE(mkdtemp(dirTemplate.data()), nullptr);
    const std::string dir = dirTemplate;
    const std::string path = dir + "/prefs.db";
    std::string writer = TARN_STORE_CRASH_WRITER;
    std::vector<char*> argv = {writer.data(), const_cast<char*>(path.c_str()), nullptr};

    std::mt19937 rng(20261223);
    int previous = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        ASSERT_EQ(spawned, 0) << writer;

        // From 1 ms (still opening the file) up to a few hundred saves in.
        std::string reports;
        readUntil(fds[0], Clock::now() + std::chrono::milliseconds(1 + rng() % 80), reports);
        kill(pid, SIGKILL);
        readUntil(fds[0], Clock::now() + std::chrono::seconds(5), reports);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own";

        int reported = lastReported(reports, previous);
        std::vector<std::string> logs;
        eng::PreferenceStore store(path, [&](const std::string& line) { logs.push_back(line); });
        int a = store.getInt("a");
        EXPECT_EQ(a, store.getInt("b"));
        // The reported save is done; one more may have completed before its report.
        EXPECT_GE(a, reported);
        EXPECT_LE(a, reported + 1);
        EXPECT_GE(a, previous);
        EXPECT_TRUE(logs.empty()) << logs.front();
        previous = a;
    }
    EXPECT_GT(previous, 0) << "the writer never completed a save";
    fs::remove_all(dir);
}

}  // namespace
