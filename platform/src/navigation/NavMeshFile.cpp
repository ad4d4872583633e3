/*
 * Reads, writes and checks baked navigation meshes on disk. read goes from the cheap tests to the
 * dear ones: header, size, checksum, key and at last checkTile, which tests the indices Detour
 * would follow, so a tile is handed on once it has passed them. write fills in the same header and
 * puts the file in place by a rename. The key comes from the caller and tells a file baked from
 * other geometry from a damaged one.
 */
#include "NavMeshFile.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

namespace {

constexpr char kMagic[8] = {'T', 'N', 'A', 'V', 'M', 'E', 'S', 'H'};
constexpr uint32_t kFormat = 1;
// A level's mesh is some tens of kilobytes; anything near this is no mesh of ours.
constexpr uint64_t kMaxData = 64u << 20;

struct FileHeader {
    char magic[8];
    uint32_t format;
    uint32_t zero;
    uint64_t key;
    uint64_t size;
    uint64_t checksum;
};
// The header is read and written as raw bytes, so padding would change the file: 8 + 4 + 4 + 8 + 8
// + 8 = 40.
static_assert(sizeof(FileHeader) == 40);

// Checks no bounds: checkTile compares the sum of the sections with the real size before it reads
// through the section pointers.
template <typename T>
const T* at(const unsigned char* data, size_t offset) {
    return reinterpret_cast<const T*>(data + offset);
}

}  // namespace

uint64_t fnv1a(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

NavMeshFile::Result NavMeshFile::read(const std::string& path, uint64_t key) {
    Result r;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return r;
    // From here on a return means Damaged unless another status is set, and such a return has to
    // fill in why.
    r.status = Status::Damaged;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.why = "it cannot be opened";
        return r;
    }
    FileHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) ||
        std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
        r.why = "it is no baked navigation mesh";
        return r;
    }
    if (h.format != kFormat) {
        r.why =
            "format " + std::to_string(h.format) + ", this game reads " + std::to_string(kFormat);
        return r;
    }
    // Tested before the resize, so a wrong size field cannot ask for more than 64 MiB.
    if (h.size == 0 || h.size > kMaxData) {
        r.why = "it says its mesh has " + std::to_string(h.size) + " bytes";
        return r;
    }
    r.data.resize(h.size);
    if (!in.read(reinterpret_cast<char*>(r.data.data()), static_cast<std::streamsize>(h.size))) {
        r.why = "it is cut short";
        r.data.clear();
        return r;
    }
    if (in.peek() != std::char_traits<char>::eof()) {
        r.why = "it goes on after its mesh";
        r.data.clear();
        return r;
    }
    if (fnv1a(kFnvStart, r.data.data(), r.data.size()) != h.checksum) {
        r.why = "its checksum does not match";
        r.data.clear();
        return r;
    }
    // Compared after the checksum, so OtherKey is said of a file whose data is intact.
    if (h.key != key) {
        r.status = Status::OtherKey;
        r.data.clear();
        return r;
    }
    r.why = checkTile(r.data.data(), r.data.size());
    if (!r.why.empty()) {
        r.data.clear();
        return r;
    }
    r.status = Status::Read;
    return r;
}

bool NavMeshFile::write(const std::string& path, uint64_t key,
                        const std::vector<unsigned char>& data, std::string& error) {
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.key = key;
    h.size = data.size();
    h.checksum = fnv1a(kFnvStart, data.data(), data.size());
    const std::string tmp = path + ".tmp";
    {
        // The block closes the file before the rename. An open or a write that fails leaves the
        // stream in a failed state, so the one test of flush covers them too.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
        if (!out.flush()) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot move " + tmp + " to " + path + ": " + ec.message();
        // The message is made first, since remove overwrites ec.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

std::string NavMeshFile::checkTile(const unsigned char* data, size_t size) {
    if (size < sizeof(dtMeshHeader)) return "its mesh is shorter than a tile header";
    const dtMeshHeader& h = *at<dtMeshHeader>(data, 0);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return "its mesh is no tile of this game's path-finding";
    // Counts within reason, so the sizes below cannot overflow.
    for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                  h.detailTriCount, h.bvNodeCount})
        if (n < 0 || n > (1 << 20)) return "its mesh has a count out of range";
    // The game's meshes have one detail mesh per polygon and no off-mesh links.
    if (h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount || h.polyCount == 0)
        return "its mesh is not laid out as the game builds them";
    for (float f : {h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2],
                    h.bvQuantFactor, h.walkableHeight, h.walkableRadius, h.walkableClimb})
        if (!std::isfinite(f)) return "its mesh has a bound that is not a number";

    // The sections in Detour's order, each padded to four bytes.
    const auto pad = [](size_t n) { return static_cast<size_t>(dtAlign4(static_cast<int>(n))); };
    // At the largest count allowed above, 1048576 polygons of 32 bytes take 33554432 bytes, well
    // inside the int that dtAlign4 works with.
    size_t offset = pad(sizeof(dtMeshHeader));
    const size_t vertsAt = offset;
    offset += pad(sizeof(float) * 3 * h.vertCount);
    const size_t polysAt = offset;
    offset += pad(sizeof(dtPoly) * h.polyCount);
    offset += pad(sizeof(dtLink) * h.maxLinkCount);
    const size_t detailAt = offset;
    offset += pad(sizeof(dtPolyDetail) * h.detailMeshCount);
    offset += pad(sizeof(float) * 3 * h.detailVertCount);
    const size_t trisAt = offset;
    offset += pad(4 * h.detailTriCount);
    const size_t bvAt = offset;
    offset += pad(sizeof(dtBVNode) * h.bvNodeCount);
    // The size has to match exactly. Together with the counts this fixes where the sections lie,
    // so the reads below stay inside data.
    if (offset != size) return "its mesh's sections do not fill it";

    const float* verts = at<float>(data, vertsAt);
    for (int i = 0; i < h.vertCount * 3; ++i)
        if (!std::isfinite(verts[i])) return "its mesh has a corner that is not a number";
    const dtPoly* polys = at<dtPoly>(data, polysAt);
    const dtPolyDetail* details = at<dtPolyDetail>(data, detailAt);
    const unsigned char* tris = data + trisAt;
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON ||
            p.getType() != DT_POLYTYPE_GROUND)
            return "polygon " + std::to_string(i) + " is malformed";
        for (int j = 0; j < p.vertCount; ++j) {
            // A neighbour is stored as its index plus one, with 0 for none: in a mesh of 5
            // polygons, 5 means polygon 4 and 6 is refused. With DT_EXT_LINK set the value names a
            // side of the tile, not a polygon.
            const unsigned short n = p.neis[j];
            if (p.verts[j] >= h.vertCount || (!(n & DT_EXT_LINK) && n > h.polyCount))
                return "polygon " + std::to_string(i) + " points outside the mesh";
        }
        const dtPolyDetail& d = details[i];
        // Added in 64 bits: a base near the top of 32 bits plus its count could otherwise wrap
        // round to a small number and pass.
        if (uint64_t(d.vertBase) + d.vertCount > uint64_t(h.detailVertCount) ||
            uint64_t(d.triBase) + d.triCount > uint64_t(h.detailTriCount))
            return "the detail of polygon " + std::to_string(i) + " points outside the mesh";
        // Corner numbers count the polygon's own corners first, then its detail vertices: with 4
        // and 2 of them, 0 to 5 are valid. The fourth byte of a triangle holds flags, so it is not
        // tested as an index.
        for (unsigned t = d.triBase; t < d.triBase + d.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[t * 4 + k] >= p.vertCount + d.vertCount)
                    return "the detail of polygon " + std::to_string(i) +
                           " points outside the mesh";
    }
    const dtBVNode* nodes = at<dtBVNode>(data, bvAt);
    for (int i = 0; i < h.bvNodeCount; ++i) {
        // In a tree of 10 nodes, node 4 with -6 skips to 10, the end, and passes; -7 is refused.
        // The test against -bvNodeCount comes first, so i - n cannot overflow.
        const int n = nodes[i].i;
        // A leaf names its polygon; any other node how many nodes to skip.
        if (n >= 0 ? n >= h.polyCount : (n < -h.bvNodeCount || i - n > h.bvNodeCount))
            return "its bounding tree points outside the mesh";
    }
    return {};
}

}  // namespace eng
