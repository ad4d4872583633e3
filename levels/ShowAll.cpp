/*
 * Switches scene objects on or off; the list version leaves the null check to the single-object
 * one.
 */
#include "levels/ShowAll.h"

#include "eng/SceneObject.h"

namespace game {

void setAllActive(const std::vector<eng::SceneObject*>& objects, bool active) {
    for (eng::SceneObject* o : objects)
        setActiveIfSet(o, active);
}

void setActiveIfSet(eng::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace game
