/*
 * Keeps settings as text by name, filled from a JSON file or by direct calls, and turns them into
 * numbers or booleans when they are read. The getters all go through find, where an environment
 * variable, if these are enabled, wins over a stored value. Later writes replace earlier ones, so
 * the order of loadFile and set decides which value stays.
 */
#include "eng/Settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "JsonFile.h"

namespace eng {

void Settings::loadFile(const std::string& path) {
    std::error_code ec;
    // A missing file is not an error and leaves the settings as they were.
    if (!std::filesystem::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // A directory can open as a stream on some platforms, hence the separate test.
    if (!in || std::filesystem::is_directory(path, ec) || in.bad())
        throw std::runtime_error(path + ": cannot be read");
    nlohmann::json j = parseJsonFile(text.str(), path);
    if (!j.is_object()) throw std::runtime_error(path + ": expected a JSON object of settings");
    // A file with one bad entry changes nothing.
    std::map<std::string, std::string> read;
    for (auto& [name, v] : j.items()) {
        if (v.is_string()) {
            read[name] = v.get<std::string>();
        } else if (v.is_boolean()) {
            read[name] = v.get<bool>() ? "true" : "false";
        } else if (v.is_number()) {
            // Numbers are kept as their JSON text, so 0.5 becomes "0.5" and getNumber parses it
            // back.
            read[name] = v.dump();
        } else {
            throw std::runtime_error(path + ": setting \"" + name +
                                     "\" must be a string, number or boolean");
        }
    }
    for (auto& [name, value] : read)
        values_[name] = std::move(value);
}

void Settings::set(const std::string& name, const std::string& value) {
    values_[name] = value;
}

std::optional<std::string> Settings::find(const std::string& name) const {
    if (useEnvironment_) {
        // After the prefix, "audio.max-volume" becomes AUDIO_MAX_VOLUME; names that differ only in
        // dots, dashes, underscores or letter case share one variable.
        std::string env = "TARNVALE_";
        for (char c : name) {
            env += (c == '.' || c == '-')
                       ? '_'
                       : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (const char* v = std::getenv(env.c_str())) return std::string(v);
    }
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Settings::get(const std::string& name, const std::string& fallback) const {
    return find(name).value_or(fallback);
}

double Settings::getNumber(const std::string& name, double fallback) const {
    auto v = find(name);
    if (!v) return fallback;
    char* end = nullptr;
    double d = std::strtod(v->c_str(), &end);
    // The whole text must parse: "12px" stops at the p and gives the fallback, as does text with
    // no number in it.
    return (end && *end == '\0' && end != v->c_str()) ? d : fallback;
}

bool Settings::getBool(const std::string& name, bool fallback) const {
    auto v = find(name);
    if (!v) return fallback;
    // The match is exact, so "TRUE" or "yes" gives the fallback.
    if (*v == "true" || *v == "1") return true;
    if (*v == "false" || *v == "0") return false;
    return fallback;
}

Secret Settings::getSecret(const std::string& name, const std::string& fallback) const {
    return Secret(get(name, fallback));
}

}  // namespace eng
