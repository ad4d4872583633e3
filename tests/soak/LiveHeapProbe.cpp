// Preloaded into the game by soak.sh (never linked into it): a thread writes the bytes the game
// has allocated and not freed, every 10 ms, to the file named by TARN_LIVE_HEAP_FILE. Under the
// sanitizers the figure is theirs (what the game asked for, without redzones, quarantine or
// the allocator's cached free memory), exact, and what the asan build is gated on: its RSS
// rises with the run's length by itself, as its allocator keeps the pages of freed chunks per
// size class and the shadow follows. On the release build it is glibc's, which also counts
// the freed chunks its per-thread caches hold: a few percent off from one moment to the next,
// printed only.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

size_t liveBytes() {
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Written whole to a temporary file, then renamed, so the harness never reads half a line.
void publish(const std::string& path, const std::string& tmp) {
    char line[32];
    int n = std::snprintf(line, sizeof line, "%zu\n", liveBytes());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    bool whole = ::write(fd, line, n) == n;
    ::close(fd);
    if (whole) std::rename(tmp.c_str(), path.c_str());
}

__attribute__((constructor)) void start() {
    const char* path = std::getenv("TARN_LIVE_HEAP_FILE");
    if (!path || !*path) return;
    std::thread([path = std::string(path)] {
        const std::string tmp = path + ".tmp";
        for (;;) {
            publish(path, tmp);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }).detach();
}

}  // namespace
