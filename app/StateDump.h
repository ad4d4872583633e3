#pragma once
// The state dump of a headless run, as JSON: scene, time, store, objects, statics, and the
// sections that facilities add (ads). The same run gives the same text, byte for byte.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

using DumpSection = std::function<void(eng::Engine&, nlohmann::json&)>;

class StateDump {
public:
    void addSection(DumpSection section) { sections_.push_back(std::move(section)); }
    nlohmann::json build(eng::Engine& engine) const;
    // Writes to a file, or to stdout for "-"; returns false when the file cannot be written.
    bool write(eng::Engine& engine, const std::string& target) const;

private:
    std::vector<DumpSection> sections_;
};

}  // namespace app
