/*
 * Owns a scene's objects in creation order and searches them linearly, so the first match is the
 * oldest. find() and the tag searches skip objects that are inactive or about to be destroyed;
 * findAny() and findPath() do not.
 */
#include "eng/Scene.h"

#include "eng/Engine.h"

namespace eng {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

SceneObject* Scene::find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->name() == name && !o->destroyPending() && o->activeInScene()) return o.get();
    return nullptr;
}

SceneObject* Scene::findAny(const std::string& name) const {
    for (auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

SceneObject* Scene::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->tag() == tag && !o->destroyPending() && o->activeInScene()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->tag() == tag && !o->destroyPending() && o->activeInScene()) out.push_back(o.get());
    return out;
}

SceneObject* Scene::findPath(const std::string& path) const {
    auto slash = path.find('/');
    // Without a slash the name may belong to an object at any depth, not just a root.
    if (slash == std::string::npos) return findAny(path);
    std::string root = path.substr(0, slash);
    for (auto& o : objects_)
        if (!o->parent() && o->name() == root)
            if (SceneObject* f = o->findPath(path.substr(slash + 1))) return f;
    return nullptr;
}

SceneObject& Scene::createObject(const std::string& name, SceneObject* parent) {
    // Objects live behind unique_ptr, so pointers to them survive growth of the vector.
    objects_.push_back(std::make_unique<SceneObject>(*this, name, engine_->nextObjectId_++));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        // A child created under an inactive parent starts inactive in the scene, though its own
        // active_ flag stays set.
        o.activeInScene_ = o.active_ && parent->activeInScene_;
    }
    return o;
}

}  // namespace eng
