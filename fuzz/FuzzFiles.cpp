/*
 * Gives the fuzz targets a private folder, whole-file reading and writing, and a way to stop on a
 * broken invariant. The folder is made by the first call that asks for its path and lives until
 * the process exits normally.
 */
#include "FuzzFiles.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace fuzz {

namespace {
struct Scratch {
    fs::path dir;
    Scratch() {
        // In memory where there is one: the store syncs every save to disk.
        std::error_code ec;
        fs::path root =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps targets running side by side out of each other's files.
        dir = root / ("tarnvale-fuzz-" + std::to_string(::getpid()));
        // An earlier process with the same id may have left a folder here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};
}  // namespace

const fs::path& scratchDir() {
    static Scratch scratch;
    return scratch.dir;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(static_cast<bool>(out), "cannot write " + path.string());
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string asText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    // abort runs no static destructors, so the scratch folder stays on disk after a failed check.
    std::abort();
}

}  // namespace fuzz
