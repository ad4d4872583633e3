#pragma once
// Where the game's data lives. An installed game finds it beside its own binary:
// <prefix>/bin/tarnvale reads <prefix>/share/tarnvale/content, <prefix>/share/tarnvale/sounds
// and the levels' baked navigation meshes in <prefix>/share/tarnvale/navmesh. A binary inside
// its build folder (the game, tests, benchmarks) reads the source tree's content and the
// build's generated sounds and baked meshes.
#include <filesystem>
#include <string>

namespace app {

struct GamePaths {
    std::string contentDir;  // empty: none found
    std::string soundsDir;
    std::string navmeshDir;  // the meshes baked from this content
};

// For the running binary (/proc/self/exe).
const GamePaths& gamePaths();
GamePaths gamePathsFor(const std::filesystem::path& binary);

}  // namespace app
