#pragma once
// An arrow stuck in an object (a kinematic child of it, its box collider a trigger). Freed
// when what holds it goes: it falls as a loose, usable object.
#include "eng/Component.h"

namespace eng::kits {

class StuckArrow : public Component {
public:
    static constexpr const char* kTypeName = "StuckArrow";
    bool falling = false;

    // Unparents it, makes its rigid body dynamic and its box collider solid, tags it
    // "Usable"; the steps for a missing rigid body or box collider are skipped.
    void release();
    void dumpState(nlohmann::json& entry) const override;
};

}  // namespace eng::kits
