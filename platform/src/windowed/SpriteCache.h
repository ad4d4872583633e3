#pragma once
// The pictures of widget images: a PNG file is read and put on the GPU the first time a frame
// shows it, and kept for the rest of the run. A file that cannot be read is remembered as
// missing, so the image falls back to its colour without trying again every frame.
#include <map>
#include <string>

#include "GlFunctions.h"

namespace eng::windowed {

class SpriteCache {
public:
    struct Sprite {
        GLuint texture = 0;  // 0: missing
        int width = 0, height = 0;
    };

    // Needs the GL context current whenever it is used.
    explicit SpriteCache(const GlFunctions& gl) : gl_(gl) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    const Sprite& get(const std::string& path);

private:
    const GlFunctions& gl_;
    std::map<std::string, Sprite> sprites_;
};

}  // namespace eng::windowed
