#pragma once
// The endless first level: creatures of one roster kind in batches of at most four, until
// the kill counter reaches the kill target. Each next level moves the roster on.
#include <vector>

#include "eng/Component.h"

namespace eng {
class ObjectTemplate;
class SceneObject;
}  // namespace eng

namespace game {

class Level1 : public eng::Component {
public:
    static int SpawnCount;          // creatures still to create in this batch
    static int totalEnimiesLenght;  // written on next level; nothing reads it

    bool isGreeterValue = false;  // a kill was counted since the batch was decided
    std::vector<const eng::ObjectTemplate*> enemies;  // the roster
    std::vector<eng::SceneObject*> points;            // spawn points, 0..3 used

    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    eng::Routine spawnAfter(float delay);
    int decidedAt_ = 0;  // the kill counter when the batch in play was decided
};

}  // namespace game
