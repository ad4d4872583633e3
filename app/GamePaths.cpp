/*
 * Finds the data folders from the binary's location, trying the installed layout first, then the
 * build's own paths, else returning empty strings.
 */
#include "GamePaths.h"

#include <system_error>

namespace fs = std::filesystem;

namespace app {

namespace {
// Compares whole path components, so /a/build holds /a/build/bin but not /a/build2; a path shorter
// than dir fails.
bool inside(const fs::path& dir, const fs::path& path) {
    auto d = dir.begin(), p = path.begin();
    for (; d != dir.end() && p != path.end(); ++d, ++p)
        if (*d != *p) return false;
    return d == dir.end();
}
}  // namespace

GamePaths gamePathsFor(const fs::path& binary) {
    std::error_code ec;
    const fs::path share = binary.parent_path().parent_path() / "share" / "tarnvale";
    if (fs::is_directory(share / "content", ec))
        return {(share / "content").string(), (share / "sounds").string(),
                (share / "navmesh").string()};
    // Only a binary of this build may fall back on the build's own paths.
    const fs::path build = fs::weakly_canonical(TARN_BUILD_DIR, ec);
    const fs::path bin = fs::weakly_canonical(binary, ec);
    if (inside(build, bin))
        return {TARN_CONTENT_DIR, (build / "sounds").string(), (build / "navmesh").string()};
    return {};
}

const GamePaths& gamePaths() {
    // Worked out on the first call and kept for the process; an unreadable link gives empty paths.
    static const GamePaths paths = [] {
        std::error_code ec;
        fs::path self = fs::read_symlink("/proc/self/exe", ec);
        return ec ? GamePaths{} : gamePathsFor(self);
    }();
    return paths;
}

}  // namespace app
