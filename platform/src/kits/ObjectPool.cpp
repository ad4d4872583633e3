/*
 * Keeps sleeping copies of template objects for reuse, grouped by index. fill() makes the first
 * copies, take() wakes one or makes another, and giveBack() puts one to sleep under the pool's own
 * object. Groups hold object ids and not pointers, so an entry destroyed elsewhere is just no
 * longer found in the scene.
 */
#include "eng/kits/ObjectPool.h"

#include <algorithm>

#include "eng/Engine.h"
#include "eng/SceneObject.h"

namespace eng::kits {

ObjectPool* ObjectPool::find(Engine& engine) {
    SceneObject* o = engine.find("ObjectPool");
    return o ? o->get<ObjectPool>() : nullptr;
}

void ObjectPool::onStarted() {
    fill();
}

void ObjectPool::fill() {
    // take() calls this too, so the pool works even when something takes from it before
    // onStarted().
    if (filled_) return;
    filled_ = true;
    ids_.resize(templates.size());
    for (size_t i = 0; i < templates.size(); ++i) {
        // With three templates and counts of 5 and 2, the third starts empty and is made on
        // demand.
        const int n = i < counts.size() ? counts[i] : 0;
        for (int k = 0; k < n && templates[i]; ++k)
            if (SceneObject* o = make(static_cast<int>(i))) giveBack(*o, static_cast<int>(i));
    }
}

SceneObject* ObjectPool::make(int index) {
    SceneObject* o = engine().instantiate(*templates[index], object().position(), Quat{});
    if (o) ids_[index].push_back(o->id());
    return o;
}

// Walks the whole scene and returns the group's objects in scene order, leaving out those about to
// be destroyed.
std::vector<SceneObject*> ObjectPool::entries(int index) const {
    std::vector<SceneObject*> out;
    if (index < 0 || static_cast<size_t>(index) >= ids_.size()) return out;
    const auto& ids = ids_[index];
    for (const auto& o : engine().scene().objects())
        if (!o->destroyPending() && std::find(ids.begin(), ids.end(), o->id()) != ids.end())
            out.push_back(o.get());
    return out;
}

int ObjectPool::waiting(int index) const {
    int n = 0;
    for (SceneObject* o : entries(index))
        n += !o->activeSelf();
    return n;
}

SceneObject* ObjectPool::take(int index, Vec3 position, Quat rotation) {
    fill();
    if (index < 0 || static_cast<size_t>(index) >= templates.size() || !templates[index])
        return nullptr;
    std::vector<SceneObject*> live = entries(index);
    // Destroyed entries drop out here.
    ids_[index].clear();
    SceneObject* found = nullptr;
    for (SceneObject* o : live) {
        ids_[index].push_back(o->id());
        if (!found && !o->activeSelf()) found = o;
    }
    // With none asleep the group grows by one, without an upper limit.
    if (!found) found = make(index);
    if (!found) return nullptr;
    found->setParent(nullptr);
    found->setPosition(position);
    found->setRotation(rotation);
    // Woken last, so code that runs on enabling finds the new place and rotation.
    found->setActive(true);
    return found;
}

void ObjectPool::giveBack(SceneObject& o, int index) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= ids_.size()) ids_.resize(index + 1);
    auto& ids = ids_[index];
    // An object the pool did not make is adopted here. The check keeps an id from being listed
    // twice.
    if (std::find(ids.begin(), ids.end(), o.id()) == ids.end()) ids.push_back(o.id());
    o.setActive(false);
    o.setParent(&object());
}

}  // namespace eng::kits
