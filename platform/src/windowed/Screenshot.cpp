#include "Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <cstring>

namespace eng::windowed {

bool Screenshot::capture(const GlFunctions& gl, int width, int height, const std::string& path,
                         std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "cannot take a screenshot of an empty window";
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Drop errors left by earlier calls so the check below is about the read alone.
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i) {
    }
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadBuffer(GL_BACK);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (GLenum e = gl.GetError(); e != GL_NO_ERROR) {
        error = "reading the frame back failed with OpenGL error " + std::to_string(e);
        return false;
    }
    // The window has no see-through parts; a cleared alpha would make the PNG look empty.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return writePng(path, width, height, pixels, error);
}

bool Screenshot::writePng(const std::string& path, int width, int height,
                          const std::vector<uint8_t>& bottomUpRgba, std::string& error) {
    size_t row = static_cast<size_t>(width) * 4;
    if (width <= 0 || height <= 0 || bottomUpRgba.size() != row * static_cast<size_t>(height)) {
        error = "screenshot " + path + ": the pixel data does not match " + std::to_string(width) +
                "x" + std::to_string(height);
        return false;
    }
    std::vector<uint8_t> flipped(bottomUpRgba.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row],
                    &bottomUpRgba[static_cast<size_t>(height - 1 - y) * row], row);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace eng::windowed
