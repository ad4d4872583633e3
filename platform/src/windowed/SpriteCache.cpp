/*
 * Loads PNG files into GL textures on first request and hands out the cached entry from then on.
 */
#include "SpriteCache.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace eng::windowed {

SpriteCache::~SpriteCache() {
    for (auto& [path, s] : sprites_)
        if (s.texture) gl_.DeleteTextures(1, &s.texture);
}

const SpriteCache::Sprite& SpriteCache::get(const std::string& path) {
    auto it = sprites_.find(path);
    if (it != sprites_.end()) return it->second;
    // The entry is made before decoding, so a failure leaves texture 0 behind and later calls
    // return it at once. Map references stay valid as other sprites are added.
    Sprite& s = sprites_[path];
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &s.width, &s.height, &channels, 4);
    if (!pixels) return s;
    gl_.GenTextures(1, &s.texture);
    gl_.BindTexture(GL_TEXTURE_2D, s.texture);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.width, s.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pixels);
    // There are no mipmaps, and GL's default minifying filter needs them; without this the texture
    // would be incomplete.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
    return s;
}

}  // namespace eng::windowed
