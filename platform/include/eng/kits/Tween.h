#pragma once
// The tween kit: moves an object to a position in a straight line at a steady speed, in real
// time (it moves while the game stands at time scale 0), and tells a chosen object when it
// arrives by calling a named handler on its components.
#include <string>

#include "eng/Component.h"
#include "eng/Math.h"

namespace eng {
class Registry;
class SceneObject;
}  // namespace eng

namespace eng::kits {

class Tween : public Component {
public:
    static constexpr const char* kTypeName = "Tween";

    // Starts moving `mover` to `target` at `speed` units per second (0 or less: there at
    // once). On arrival every component of `notify` with a handler named `onDone` (taking no
    // value) is called; no such handler, or no `notify`, and nothing happens. A new move of the
    // same object replaces the one under way.
    static Tween& moveTo(SceneObject& mover, Vec3 target, float speed,
                         SceneObject* notify = nullptr, const std::string& onDone = "");

    bool moving() const { return moving_; }
    Vec3 target() const { return target_; }

    void onFrame() override;

private:
    void arrive();
    Vec3 target_;
    float speed_ = 0;
    uint32_t notifyId_ = 0;  // by id: the object may be gone by the time this arrives
    std::string onDone_;
    bool moving_ = false;
};

void registerTween(Registry& r);

}  // namespace eng::kits
