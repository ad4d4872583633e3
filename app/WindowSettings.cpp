/*
 * Keeps the window's size and mode as three keys in a JSON object that may hold other settings
 * too. read gives a result only when both sizes pass inRange; write loads the existing object,
 * replaces its three keys and swaps the new file in by a rename.
 */
#include "WindowSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace app {
namespace {

constexpr const char* kWidth = "window.width";
constexpr const char* kHeight = "window.height";
constexpr const char* kFullscreen = "window.fullscreen";
constexpr int kSmallest = 64, kLargest = 16384;  // as --window takes them

bool inRange(const nlohmann::json& v) {
    // The type test must come first, as get would throw on a string. Reading as long long keeps a
    // huge number from being cut down to an int that seems to fit. 1280.0 is refused, being a
    // float.
    return v.is_number_integer() && v.get<long long>() >= kSmallest &&
           v.get<long long>() <= kLargest;
}

}  // namespace

std::optional<WindowSettings> WindowSettings::read(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    // With exceptions off, bad JSON gives a discarded value, which is_object turns down.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains(kWidth) || !j.contains(kHeight) || !inRange(j[kWidth]) ||
        !inRange(j[kHeight]))
        return std::nullopt;
    WindowSettings s;
    s.width = j[kWidth].get<int>();
    s.height = j[kHeight].get<int>();
    s.fullscreen = j.value(kFullscreen, false);
    return s;
}

bool WindowSettings::write(const std::string& path, std::string& error) const {
    namespace fs = std::filesystem;
    nlohmann::json j = nlohmann::json::object();
    // A missing file leaves j an empty object, so the first write creates the file.
    if (std::ifstream in(path); in) {
        j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object()) {
            error = path + ": not a settings object, left as it is";
            return false;
        }
    }
    j[kWidth] = width;
    j[kHeight] = height;
    j[kFullscreen] = fullscreen;
    // Written beside the file and moved over it, so a failed write never leaves half a file.
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The same folder means the same file system, which rename needs to replace the target in one
    // step.
    const fs::path temporary = target.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << j.dump(1) << '\n';
        if (!out) {
            error = temporary.string() + ": cannot be written";
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        error = path + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace app
