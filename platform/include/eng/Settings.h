#pragma once
// The user's settings: identifiers, credentials, link addresses and ad service tuning that
// scenes name instead of carrying literal values. Read from a JSON object file
// ({"name": "value", ...}) and from the environment (TARNVALE_<NAME>, upper-cased, with
// '.' and '-' turned into '_'), the environment winning. A default applies when neither has
// the name.
#include <map>
#include <optional>
#include <string>

#include "eng/Secret.h"

namespace eng {

class Settings {
public:
    // Throws std::runtime_error naming the file and the place when the file is not a JSON
    // object of strings, numbers and booleans. A missing file is not an error.
    void loadFile(const std::string& path);
    void set(const std::string& name, const std::string& value);

    std::optional<std::string> find(const std::string& name) const;
    std::string get(const std::string& name, const std::string& fallback = "") const;
    double getNumber(const std::string& name, double fallback) const;
    bool getBool(const std::string& name, bool fallback) const;
    Secret getSecret(const std::string& name, const std::string& fallback = "") const;

    // Environment lookups go through this so tests can run without touching the process.
    void setUseEnvironment(bool use) { useEnvironment_ = use; }

private:
    std::map<std::string, std::string> values_;
    bool useEnvironment_ = true;
};

}  // namespace eng
