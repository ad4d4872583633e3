#include "eng/Settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace eng {

void Settings::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    if (!j.is_object()) throw std::runtime_error(path + ": expected a JSON object of settings");
    for (auto& [name, v] : j.items()) {
        if (v.is_string()) {
            values_[name] = v.get<std::string>();
        } else if (v.is_boolean()) {
            values_[name] = v.get<bool>() ? "true" : "false";
        } else if (v.is_number()) {
            values_[name] = v.dump();
        } else {
            throw std::runtime_error(path + ": setting \"" + name +
                                     "\" must be a string, number or boolean");
        }
    }
}

void Settings::set(const std::string& name, const std::string& value) {
    values_[name] = value;
}

std::optional<std::string> Settings::find(const std::string& name) const {
    if (useEnvironment_) {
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
    return (end && *end == '\0' && end != v->c_str()) ? d : fallback;
}

bool Settings::getBool(const std::string& name, bool fallback) const {
    auto v = find(name);
    if (!v) return fallback;
    if (*v == "true" || *v == "1") return true;
    if (*v == "false" || *v == "0") return false;
    return fallback;
}

Secret Settings::getSecret(const std::string& name, const std::string& fallback) const {
    return Secret(get(name, fallback));
}

}  // namespace eng
