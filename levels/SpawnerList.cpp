/*
 * Spends a shared static count by placing at most one template copy per frame, and inspects the
 * template's JSON to tell whether the copies are creatures.
 */
#include "levels/SpawnerList.h"

#include <algorithm>

#include "eng/Engine.h"
#include "eng/ObjectTemplate.h"

namespace game {

int SpawnerList::amountThings = 0;

void SpawnerList::onFrame() {
    // The empty check also protects the draw below, since without points there is no valid index.
    if (amountThings < 1 || spawns.empty()) return;
    int i = engine().random().rangeInt(0, static_cast<int>(spawns.size()));
    // A missing template or point places nothing; the count still drops.
    if (Bone && spawns[i])
        engine().instantiate(*Bone, spawns[i]->position(), spawns[i]->rotation());
    --amountThings;
}

bool SpawnerList::placesCreatures() const {
    if (!Bone || std::none_of(spawns.begin(), spawns.end(), [](auto* p) { return p; }))
        return false;
    const nlohmann::json& object = Bone->object();
    auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return false;
    // value() throws on JSON that is not an object, so is_object has to come first.
    return std::any_of(components->begin(), components->end(), [](const nlohmann::json& c) {
        return c.is_object() && c.value("type", "") == "CreatureAI";
    });
}

}  // namespace game
