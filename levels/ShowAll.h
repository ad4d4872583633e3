#pragma once
// Shows or hides every object of a list set on a component; empty entries are skipped.
#include <vector>

namespace eng {
class SceneObject;
}

namespace game {

void setAllActive(const std::vector<eng::SceneObject*>& objects, bool active);
void setActiveIfSet(eng::SceneObject* object, bool active);

}  // namespace game
