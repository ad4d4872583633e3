#pragma once
// What the fuzz targets share: a scratch folder of their own, whole-file writes, and the check
// that turns a broken invariant into a finding (an abort, which libFuzzer and the replay
// driver both report with the input).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzz {

// A folder for this process, emptied on first use and removed at exit.
const std::filesystem::path& scratchDir();
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);
std::string asText(const uint8_t* data, size_t size);

// Prints "fuzz check failed: what" and aborts.
[[noreturn]] void fail(const std::string& what);
inline void check(bool ok, const std::string& what) {
    if (!ok) fail(what);
}

}  // namespace fuzz
