#pragma once
// A level's navigation mesh baked when the game is built: Detour's tile data with the key of
// the geometry and settings it was built from, so a load reads it instead of building it.
//
// Layout, in the machine's byte order (as Detour's data itself): the 8 bytes "TNAVMESH", a
// uint32 format (1), a uint32 of zero, the uint64 key, the uint64 size of the data, the uint64
// FNV-1a of the data, then the data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// FNV-1a, carried on from `h`: the mesh keys and the file's checksum.
uint64_t fnv1a(uint64_t h, const void* data, size_t size);
constexpr uint64_t kFnvStart = 1469598103934665603ull;

class NavMeshFile {
public:
    enum class Status {
        Missing,   // no such file
        Read,      // data holds the mesh
        OtherKey,  // a sound file, baked from other geometry or settings
        Damaged,   // why says what is wrong
    };
    struct Result {
        Status status = Status::Missing;
        std::string why;
        std::vector<unsigned char> data;
    };

    // The file's mesh if it is whole and was baked for `key`.
    static Result read(const std::string& path, uint64_t key);
    // Writes through a temporary file beside it; false with the reason in `error`.
    static bool write(const std::string& path, uint64_t key, const std::vector<unsigned char>& data,
                      std::string& error);
    // Empty when Detour can take the tile data without reading outside it, else what is
    // wrong. The file's checksum only shows damage; this keeps a file made by hand safe.
    static std::string checkTile(const unsigned char* data, size_t size);
};

}  // namespace eng
