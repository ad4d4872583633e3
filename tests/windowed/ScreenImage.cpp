#include "ScreenImage.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

bool ScreenImage::load(const std::string& path) {
    int channels = 0;
    uint8_t* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
    stbi_image_free(data);
    return true;
}

size_t ScreenImage::distinctColours() const {
    std::vector<uint32_t> colours;
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 4) {
            const uint8_t* p = at(x, y);
            colours.push_back(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
        }
    std::sort(colours.begin(), colours.end());
    return static_cast<size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

int runOnVirtualScreen(const std::string& command, const std::filesystem::path& logFile,
                       std::string& log) {
    // xvfb-run picks a free display number, and two runs that start together can pick the
    // same one (or trip over each other's clean-up); a second try gets another.
    int code = -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        code = exitCode(std::system((command + " >\"" + logFile.string() + "\" 2>&1").c_str()));
        log = readFile(logFile);
        bool serverTrouble = log.find("Xvfb failed") != std::string::npos ||
                             log.find("xvfb-run: error") != std::string::npos;
        if (code == 0 || !serverTrouble) break;
    }
    return code;
}
