#pragma once
// The running scene: its objects in scene order (the order of the file, depth first, then
// instances in the order they were made). Every step of the frame visits objects in this
// order and the components of an object in their order.
#include <memory>
#include <string>
#include <vector>

#include "eng/SceneObject.h"

namespace eng {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }

    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    // First active object with exactly this name; nullptr if none.
    SceneObject* find(const std::string& name) const;
    // First object with this name, active or not.
    SceneObject* findAny(const std::string& name) const;
    SceneObject* findWithTag(const std::string& tag) const;
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    // "Root/child/grandchild" from a root object; a plain name finds the first object.
    SceneObject* findPath(const std::string& path) const;

    SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr);

private:
    friend class Engine;
    Engine* engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace eng
