#pragma once
// Saves what the window shows as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

#include "GlFunctions.h"

namespace eng::windowed {

class Screenshot {
public:
    // Reads the back buffer of the current context (call it before presenting) and writes it.
    static bool capture(const GlFunctions& gl, int width, int height, const std::string& path,
                        std::string& error);
    // Writes RGBA rows given bottom row first, as OpenGL reads them.
    static bool writePng(const std::string& path, int width, int height,
                         const std::vector<uint8_t>& bottomUpRgba, std::string& error);
};

}  // namespace eng::windowed
