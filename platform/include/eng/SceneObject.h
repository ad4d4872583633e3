#pragma once
// An object of the running scene: name, tag, layer, active flag, transform, parent and
// children, and its components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/Component.h"
#include "eng/Math.h"

namespace eng {

class Engine;
class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name, uint32_t id);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    uint32_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0..31; other values are clamped

    // Its own flag, as show and hide set it.
    bool activeSelf() const { return active_; }
    // Its own flag and every parent's (cached, refreshed when this object or a parent changes).
    bool activeInScene() const { return activeInScene_; }
    void setActive(bool active);

    // Transform. Local values are relative to the parent; the others are in the world.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        moved();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        moved();
    }
    // Most objects that move (creatures, props, shots) have no parent: theirs is at hand.
    Vec3 position() const { return parent_ ? positionUnderParent() : localPosition_; }
    Quat rotation() const { return parent_ ? rotationUnderParent() : localRotation_; }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 forward() const { return rotation().forward(); }
    Vec3 right() const { return rotation().right(); }
    Vec3 up() const { return rotation().up(); }
    void lookAt(Vec3 worldTarget);
    // Grows whenever this object or a parent moved, turned, was scaled or re-parented: a
    // value seen before means the world pose is the one seen then.
    uint64_t poseStamp() const { return parent_ ? stampWithParents() : moveStamp_; }
    // Moves by a world offset.
    void translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Keeps the world position and rotation.
    void setParent(SceneObject* parent);
    SceneObject* findChild(const std::string& name) const;
    // "a/b/c" below this object.
    SceneObject* findPath(const std::string& path) const;

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <typename T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object's, then its children's, depth first.
    template <typename T>
    T* getInChildren() const {
        if (T* t = get<T>()) return t;
        for (SceneObject* ch : children_)
            if (T* t = ch->getInChildren<T>()) return t;
        return nullptr;
    }
    Component* getByTypeName(const std::string& typeName) const;
    // Adds a component of a registered type at run time; it is created (and enabled when
    // live) at once.
    template <typename T>
    T* add() {
        return static_cast<T*>(addByTypeName(T::kTypeName));
    }
    Component* addByTypeName(const std::string& typeName);

    // Puts a component made for this object at its end, in scene order.
    void attach(std::unique_ptr<Component> c);

    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    bool destroyPending() const { return destroyPending_; }

private:
    Vec3 positionUnderParent() const;
    Quat rotationUnderParent() const;
    uint64_t stampWithParents() const;
    friend class Scene;
    friend class Engine;
    friend class SceneBuilder;
    // Recomputes the cached activeInScene of this object and everything below it, and the
    // live flags of their components.
    void refreshActive();
    void moved() { moveStamp_ = ++moveClock_; }
    static inline uint64_t moveClock_ = 0;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInScene_ = true;
    uint32_t id_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    uint64_t moveStamp_ = ++moveClock_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool destroyPending_ = false;
};

}  // namespace eng
