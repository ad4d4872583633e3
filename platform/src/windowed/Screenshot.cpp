#include "Screenshot.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng::windowed {
namespace {

// Writes a PNG a row at a time, top row first, compressing as it goes: a 1280x720 picture
// never sits whole in memory, nor do its filtered rows or its compressed stream.
class PngStream {
public:
    ~PngStream() {
        if (deflating_) deflateEnd(&z_);
        if (file_) {
            std::fclose(file_);
            std::remove(path_.c_str());  // never leave half a picture behind
        }
    }

    bool open(const std::string& path, int width, int height) {
        path_ = path;
        width_ = static_cast<size_t>(width);
        file_ = std::fopen(path.c_str(), "wb");
        if (!file_) return false;
        static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        std::fwrite(kSignature, 1, sizeof kSignature, file_);
        uint8_t header[13] = {};
        put32(header, static_cast<uint32_t>(width));
        put32(header + 4, static_cast<uint32_t>(height));
        header[8] = 8;  // bits per channel
        header[9] = 6;  // RGBA
        chunk("IHDR", header, sizeof header);
        // The fastest level: the game waits while a screenshot is written (the first frame,
        // every screenshot test), and the default level takes twice as long for files only a
        // little smaller.
        if (deflateInit(&z_, Z_BEST_SPEED) != Z_OK) return false;
        deflating_ = true;
        previous_.assign(width_ * 4, 0);
        for (auto& f : filtered_)
            f.resize(width_ * 4 + 1);
        return true;
    }

    // One row of RGBA pixels.
    bool row(const uint8_t* rgba) {
        filterRow(rgba);
        std::memcpy(previous_.data(), rgba, width_ * 4);
        return compress(best().data(), best().size(), Z_NO_FLUSH);
    }

    bool finish() {
        if (!compress(nullptr, 0, Z_FINISH)) return false;
        chunk("IEND", nullptr, 0);
        bool ok = std::ferror(file_) == 0;
        ok = std::fclose(file_) == 0 && ok;
        file_ = nullptr;
        if (!ok) std::remove(path_.c_str());
        return ok;
    }

private:
    static void put32(uint8_t* p, uint32_t v) {
        p[0] = static_cast<uint8_t>(v >> 24);
        p[1] = static_cast<uint8_t>(v >> 16);
        p[2] = static_cast<uint8_t>(v >> 8);
        p[3] = static_cast<uint8_t>(v);
    }

    void chunk(const char* type, const uint8_t* data, size_t size) {
        uint8_t word[4];
        put32(word, static_cast<uint32_t>(size));
        std::fwrite(word, 1, 4, file_);
        std::fwrite(type, 1, 4, file_);
        if (size) std::fwrite(data, 1, size, file_);
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
        if (size) crc = crc32(crc, data, static_cast<uInt>(size));
        put32(word, static_cast<uint32_t>(crc));
        std::fwrite(word, 1, 4, file_);
    }

    // Each row goes through the one of the five PNG filters that leaves the smallest bytes
    // (as signed values): what compresses a rendered picture well.
    void filterRow(const uint8_t* cur) {
        const uint8_t* up = previous_.data();
        const size_t n = width_ * 4;
        for (int f = 0; f < 5; ++f)
            filtered_[f][0] = static_cast<uint8_t>(f);
        for (size_t i = 0; i < n; ++i) {
            const int a = i >= 4 ? cur[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                      pc = std::abs(p - c);
            const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            filtered_[0][i + 1] = cur[i];
            filtered_[1][i + 1] = static_cast<uint8_t>(cur[i] - a);
            filtered_[2][i + 1] = static_cast<uint8_t>(cur[i] - b);
            filtered_[3][i + 1] = static_cast<uint8_t>(cur[i] - (a + b) / 2);
            filtered_[4][i + 1] = static_cast<uint8_t>(cur[i] - paeth);
        }
        long bestCost = -1;
        for (int f = 0; f < 5; ++f) {
            long cost = 0;
            for (size_t i = 1; i <= n; ++i)
                cost += std::abs(static_cast<int>(static_cast<int8_t>(filtered_[f][i])));
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best_ = f;
            }
        }
    }
    const std::vector<uint8_t>& best() const { return filtered_[best_]; }

    bool compress(const uint8_t* data, size_t size, int flush) {
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = static_cast<uInt>(size);
        int rc = Z_OK;
        do {
            z_.next_out = out_.data();
            z_.avail_out = static_cast<uInt>(out_.size());
            rc = deflate(&z_, flush);
            if (rc == Z_STREAM_ERROR) return false;
            const size_t produced = out_.size() - z_.avail_out;
            if (produced) chunk("IDAT", out_.data(), produced);
        } while (z_.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        return std::ferror(file_) == 0;
    }

    std::string path_;
    size_t width_ = 0;
    std::FILE* file_ = nullptr;
    z_stream z_{};
    bool deflating_ = false;
    std::vector<uint8_t> previous_;
    std::array<std::vector<uint8_t>, 5> filtered_;
    int best_ = 0;
    std::vector<uint8_t> out_ = std::vector<uint8_t>(64 * 1024);
};

}  // namespace

bool Screenshot::capture(const GlFunctions& gl, int width, int height, const std::string& path,
                         std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "cannot take a screenshot of an empty window";
        return false;
    }
    PngStream png;
    if (!png.open(path, width, height)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    // Drop errors left by earlier calls so the checks below are about the reads alone.
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i) {
    }
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadBuffer(GL_BACK);
    // A band of rows at a time, from the top (OpenGL counts rows from the bottom).
    constexpr int kBandRows = 32;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> band(row * kBandRows);
    for (int top = height; top > 0; top -= kBandRows) {
        const int rows = std::min(kBandRows, top);
        gl.ReadPixels(0, top - rows, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        if (GLenum e = gl.GetError(); e != GL_NO_ERROR) {
            error = "reading the frame back failed with OpenGL error " + std::to_string(e);
            return false;
        }
        for (int r = rows - 1; r >= 0; --r) {
            uint8_t* p = &band[static_cast<size_t>(r) * row];
            // The window has no see-through parts; a cleared alpha would make the PNG look empty.
            for (size_t i = 3; i < row; i += 4)
                p[i] = 255;
            if (!png.row(p)) {
                error = "cannot write the screenshot " + path;
                return false;
            }
        }
    }
    if (!png.finish()) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

bool Screenshot::writePng(const std::string& path, int width, int height,
                          const std::vector<uint8_t>& bottomUpRgba, std::string& error) {
    size_t row = static_cast<size_t>(width) * 4;
    if (width <= 0 || height <= 0 || bottomUpRgba.size() != row * static_cast<size_t>(height)) {
        error = "screenshot " + path + ": the pixel data does not match " + std::to_string(width) +
                "x" + std::to_string(height);
        return false;
    }
    PngStream png;
    bool ok = png.open(path, width, height);
    for (int y = height - 1; ok && y >= 0; --y)
        ok = png.row(&bottomUpRgba[static_cast<size_t>(y) * row]);
    if (!ok || !png.finish()) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace eng::windowed
