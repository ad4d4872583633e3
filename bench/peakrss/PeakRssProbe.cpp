// tarnvale_peak_rss OUT PROGRAM ARGS...: runs PROGRAM and writes its peak resident memory in
// KiB to the file OUT, exiting with PROGRAM's exit code.
//
// The benchmarks cannot read a child's peak themselves: a child started from a process that
// already holds a lot of memory inherits that process's peak as its own (the kernel keeps the
// high-water mark of the memory the child had before it ran the new program). This small
// program starts with almost nothing, so the child it forks inherits almost nothing.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        return 2;
    }
    if (pid == 0) {
        ::execv(argv[2], argv + 2);
        std::perror(argv[2]);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) < 0) {
        std::perror("wait4");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out || std::fprintf(out, "%ld\n", usage.ru_maxrss) < 0 || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
