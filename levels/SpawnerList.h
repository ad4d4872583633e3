#pragma once
// Places copies of one template at randomly chosen points, one per frame, while objects are
// left to place. Nothing gives amountThings a value but a mission that sets it.
#include <vector>

#include "eng/Component.h"

namespace eng {
class ObjectTemplate;
class SceneObject;
}  // namespace eng

namespace game {

class SpawnerList : public eng::Component {
public:
    static int amountThings;

    std::vector<eng::SceneObject*> spawns;
    const eng::ObjectTemplate* Bone = nullptr;

    void onFrame() override;
    // Whether what it places are creatures (its template has a creature AI) at a point.
    bool placesCreatures() const;
};

}  // namespace game
