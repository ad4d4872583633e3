#include "eng/kits/DamageReceiver.h"

#include "eng/SceneObject.h"

namespace eng::kits {

DamageReceiver* findDamageReceiver(SceneObject& object) {
    for (SceneObject* o = &object; o; o = o->parent())
        if (auto* r = o->get<DamageReceiver>()) return r;
    return nullptr;
}

}  // namespace eng::kits
