// Writes the game's generated sounds as WAV files into the folder given on the command line.
#include <cstdio>
#include <filesystem>
#include <string>

#include "SoundSynth.h"

// Stops at the first failure with exit code 1, and sounds already written stay in the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 1;
    }
    std::error_code ec;
    // Makes missing parent folders as well. A folder that already exists is no error, so the tool
    // can be run again on the same one.
    std::filesystem::create_directories(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    for (const std::string& name : eng::windowed::SoundSynth::names()) {
        std::string error;
        std::string path = (std::filesystem::path(argv[1]) / (name + ".wav")).string();
        // Each sound is made and written in turn, under its own name plus ".wav".
        if (!eng::windowed::SoundSynth::writeWav(path, eng::windowed::SoundSynth::make(name),
                                                 error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
