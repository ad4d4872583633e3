/*
 * Keeps an object's place in the hierarchy, its pose and its components. Poses are stored relative
 * to the parent, and world values are worked out through the parent chain. Whether an object is
 * active in the scene depends on its own flag and its parent's state, so a change is pushed down
 * the subtree and then reported to the engine for each component whose live state changed. The
 * object owns its components; parent and child links are plain pointers.
 */
#include "eng/SceneObject.h"

#include <algorithm>

#include "eng/Engine.h"
#include "eng/Scene.h"

namespace eng {

SceneObject::SceneObject(Scene& scene, std::string name, uint32_t id)
    : scene_(&scene), name_(std::move(name)), id_(id) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const {
    return scene_->engine();
}

void SceneObject::setLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

void SceneObject::refreshActive() {
    // The parent's flag must already be up to date, which is why an object refreshes itself before
    // its children.
    activeInScene_ = active_ && (!parent_ || parent_->activeInScene_);
    for (auto& c : components_)
        c->refreshLive();
    for (SceneObject* ch : children_)
        ch->refreshActive();
}

namespace {
void collect(SceneObject& o, std::vector<std::pair<Component*, bool>>& out) {
    for (auto& c : o.components())
        out.push_back({c.get(), c->live()});
    for (SceneObject* ch : o.children())
        collect(*ch, out);
}
}  // namespace

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    // The old live states of the whole subtree are recorded first, because refreshActive()
    // overwrites them and the engine is told only about differences.
    std::vector<std::pair<Component*, bool>> before;
    collect(*this, before);
    active_ = active;
    refreshActive();
    for (auto& [c, wasLive] : before) {
        if (!c->created_ || c->destroyed_) continue;
        // Read again for each component, since an engine call for an earlier one may have changed
        // it.
        bool nowLive = c->live();
        if (nowLive && !wasLive) engine().componentBecameLive(*c);
        if (!nowLive && wasLive) engine().componentStoppedLive(*c);
    }
}

// Needs a parent. Only the parent's own localScale_ is applied: with an unrotated parent at x = 10
// and scale 2, local x = 3 gives 16.
Vec3 SceneObject::positionUnderParent() const {
    Vec3 s = parent_->localScale_;
    Vec3 scaled{localPosition_.x * s.x, localPosition_.y * s.y, localPosition_.z * s.z};
    return parent_->position() + parent_->rotation().rotate(scaled);
}

Quat SceneObject::rotationUnderParent() const {
    return (parent_->rotation() * localRotation_).normalized();
}

// Takes the largest stamp up to the root, so a newer stamp on an ancestor shows here without
// writing to its descendants.
uint64_t SceneObject::stampWithParents() const {
    uint64_t stamp = moveStamp_;
    for (const SceneObject* p = parent_; p; p = p->parent_)
        stamp = std::max(stamp, p->moveStamp_);
    return stamp;
}

void SceneObject::setPosition(Vec3 world) {
    moved();
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    // Undoes positionUnderParent() in reverse order: offset, rotation, then scale. World x = 16
    // under that parent gives (16 - 10) / 2 = 3. An axis with scale 0 cannot be inverted and gets
    // 0.
    Vec3 local = parent_->rotation().inverse().rotate(world - parent_->position());
    Vec3 s = parent_->localScale_;
    localPosition_ = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0,
                      s.z != 0 ? local.z / s.z : 0};
}

void SceneObject::setRotation(Quat world) {
    moved();
    localRotation_ =
        parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
}

void SceneObject::lookAt(Vec3 worldTarget) {
    Vec3 d = worldTarget - position();
    // A target this close gives no usable direction, so the rotation is kept.
    if (d.length() < 1e-6f) return;
    setRotation(Quat::lookRotation(d));
}

void SceneObject::setParent(SceneObject* parent) {
    if (parent == parent_ || parent == this) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // The world pose is read while the old parent is still linked, then written back under the new
    // one, so the object stays put. localScale_ is not adjusted.
    Vec3 wp = position();
    Quat wr = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    refreshActive();
    moved();
    setPosition(wp);
    setRotation(wr);
}

SceneObject* SceneObject::findChild(const std::string& name) const {
    for (SceneObject* ch : children_)
        if (ch->name_ == name) return ch;
    return nullptr;
}

// Follows the first child of each name without going back: with two children named Arm, "Arm/Hand"
// fails if only the second has a Hand.
SceneObject* SceneObject::findPath(const std::string& path) const {
    const SceneObject* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        at = at->findChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(at);
}

Component* SceneObject::getByTypeName(const std::string& typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

Component* SceneObject::addByTypeName(const std::string& typeName) {
    const TypeInfo* info = engine().registry().find(typeName);
    if (!info) return nullptr;
    std::unique_ptr<Component> c = info->create();
    c->type_ = info;
    Component* raw = c.get();
    // Attached before the engine hears of it, so object_ and order_ are already set. An unknown
    // type name has returned null by now.
    attach(std::move(c));
    engine().componentCreated(*raw);
    return raw;
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    // The object id fills the high 32 bits and the component's index the low ones, so sorting goes
    // by object, then by order of attachment. The second component of object 3 gets 3 * 2^32 + 1.
    c->order_ = (uint64_t{id_} << 32) | components_.size();
    components_.push_back(std::move(c));
    components_.back()->refreshLive();
}

}  // namespace eng
