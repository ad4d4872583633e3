/*
 * Frees an arrow from its parent and lets physics move it: release has to change the body and
 * collider flags before remakeBodies, which makes the new bodies from them, and dumpState reports
 * the outcome.
 */
#include "eng/kits/StuckArrow.h"

#include <nlohmann/json.hpp>

#include "eng/Collider.h"
#include "eng/Engine.h"
#include "eng/Physics.h"
#include "eng/Rigidbody.h"

namespace eng::kits {

void StuckArrow::release() {
    SceneObject& o = object();
    o.setParent(nullptr);
    if (auto* rb = o.get<Rigidbody>()) rb->isKinematic = false;
    if (auto* box = o.get<BoxCollider>()) box->isTrigger = false;
    // Bodies take these values when made: make them again.
    if (PhysicsSystem* p = PhysicsSystem::find(engine())) p->remakeBodies(o);
    o.setTag("Usable");
    falling = true;
}

void StuckArrow::dumpState(nlohmann::json& entry) const {
    entry["falling"] = falling;
}

}  // namespace eng::kits
