#pragma once
// An object template: an object description (with children and components) that the
// engine instantiates at a position and rotation. Instances are named "<name>(Clone)".
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class ObjectTemplate {
public:
    ObjectTemplate(std::string name, std::string file, nlohmann::json object)
        : name_(std::move(name)), file_(std::move(file)), object_(std::move(object)) {}
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& object() const { return object_; }

private:
    std::string name_;
    std::string file_;
    nlohmann::json object_;
};

}  // namespace eng
