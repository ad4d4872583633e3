#pragma once
// The level's shared object pool ("ObjectPool"): for each index a template and how many
// instances to make when the level starts. Instances wait inactive under the pool's object.
// A take activates a waiting one (or makes one more); a give-back deactivates the object
// under the pool, whoever made it. Entries destroyed elsewhere drop out of the pool.
#include <cstdint>
#include <vector>

#include "eng/Component.h"
#include "eng/Math.h"
#include "eng/ObjectTemplate.h"

namespace eng::kits {

class ObjectPool : public Component {
public:
    static constexpr const char* kTypeName = "ObjectPool";
    // By pool index; an empty template leaves its index unused (0 means "not pooled").
    std::vector<const ObjectTemplate*> templates;
    std::vector<int> counts;

    // The scene's pool: the active object "ObjectPool"'s component, or nullptr.
    static ObjectPool* find(Engine& engine);
    // An object of that index, active, unparented, at the pose; nullptr for an index
    // without a template.
    SceneObject* take(int index, Vec3 position, Quat rotation);
    void giveBack(SceneObject& object, int index);
    // Live entries of an index, waiting or in use.
    std::vector<SceneObject*> entries(int index) const;
    int waiting(int index) const;

    void onStarted() override;

private:
    void fill();
    SceneObject* make(int index);
    bool filled_ = false;
    std::vector<std::vector<uint32_t>> ids_;  // by index: the objects' ids
};

}  // namespace eng::kits
