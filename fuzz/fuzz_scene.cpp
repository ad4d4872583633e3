// Scene texts as a scene load builds them: parsed, every object made through the game's
// registry (GameSetup: the game's components, the kits', physics and ads), references resolved.
// The input is a scene file, optionally followed by more files of the content folder, each
// after a line "--- templates/NAME.json", "--- build.json" or "--- audio.json"; the rest of
// the folder is the game's own (its templates, settings and audio catalogue). A refusal must
// be a LoadError naming a file; anything else is a finding.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "FuzzFiles.h"
#include "GameSetup.h"
#include "SceneBuilder.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Scene.h"
#include "eng/Statics.h"

namespace fs = std::filesystem;

namespace {
// The game's content with a build list of one scene, "fuzz", copied once.
const fs::path& baseContent() {
    static const fs::path base = [] {
        fs::path dir = fuzz::scratchDir() / "base";
        fs::create_directories(dir);
        const fs::path game = TARN_CONTENT_DIR;
        fs::copy(game / "templates", dir / "templates", fs::copy_options::recursive);
        fs::create_directories(dir / "scenes");
        fs::copy_file(game / "settings.json", dir / "settings.json");
        fs::copy_file(game / "audio.json", dir / "audio.json");
        fuzz::writeFile(dir / "build.json", R"({"scenes": ["fuzz"]})");
        return dir;
    }();
    return base;
}

// libFuzzer's timer signal may interrupt the copy's system calls; then it is tried again.
void copyContent(const fs::path& from, const fs::path& to) {
    for (int attempt = 1;; ++attempt) {
        std::error_code ec;
        fs::remove_all(to, ec);
        if (!ec) fs::copy(from, to, fs::copy_options::recursive, ec);
        if (!ec) return;
        fuzz::check(ec == std::errc::interrupted && attempt < 10,
                    "cannot copy the content folder: " + ec.message());
    }
}

bool allowedFile(const std::string& rel) {
    if (rel == "build.json" || rel == "audio.json") return true;
    const std::string prefix = "templates/", suffix = ".json";
    if (rel.size() <= prefix.size() + suffix.size() || rel.rfind(prefix, 0) != 0 ||
        rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string name = rel.substr(prefix.size(), rel.size() - prefix.size() - suffix.size());
    return name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Splits the input into (relative path, text) pairs; the first is the scene.
std::vector<std::pair<std::string, std::string>> splitFiles(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> files{{"scenes/fuzz.json", ""}};
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string line =
            text.substr(pos, end == std::string::npos ? std::string::npos : end - pos + 1);
        if (line.rfind("--- ", 0) == 0) {
            std::string rel = line.substr(4);
            while (!rel.empty() && (rel.back() == '\n' || rel.back() == '\r'))
                rel.pop_back();
            files.emplace_back(rel, "");
        } else {
            files.back().second += line;
        }
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return files;
}

eng::EngineConfig configFor(const fs::path& dir) {
    eng::EngineConfig cfg;
    cfg.contentDir = dir.string();
    cfg.useEnvironment = false;
    return cfg;
}

void checkNamesAFile(const std::string& message) {
    fuzz::check(message.find(".json") != std::string::npos, "the error names no file: " + message);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& base = baseContent();
    const fs::path dir = fuzz::scratchDir() / "content";
    copyContent(base, dir);
    for (auto& [rel, text] : splitFiles(fuzz::asText(data, size)))
        if (allowedFile(rel) || rel == "scenes/fuzz.json") fuzz::writeFile(dir / rel, text);

    eng::statics().resetAll();  // a scene's static fields must not reach the next input
    eng::HeadlessDevice device(1.0 / 60.0);
    std::unique_ptr<eng::Engine> engine;
    try {
        engine = std::make_unique<eng::Engine>(configFor(dir), device);
    } catch (const eng::LoadError& e) {
        checkNamesAFile(e.what());  // the build list or the audio catalogue was refused
        return 0;
    }
    app::GameSetup setup(*engine);
    const std::string file = (dir / "scenes/fuzz.json").string();
    eng::Scene scene(*engine, "fuzz", 0);
    try {
        eng::SceneBuilder builder(*engine, scene, file);
        builder.parseScene(eng::SceneBuilder::readFile(file));
        builder.buildSome(builder.totalCount());
        fuzz::check(builder.pendingCount() == 0, "objects left unbuilt");
        builder.finish();
    } catch (const eng::LoadError& e) {
        checkNamesAFile(e.what());
    }
    return 0;
}
