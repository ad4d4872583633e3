#pragma once
// A path-finding agent: its object walks to its destination over the level's navigation mesh
// at `speed`, round what stands in the way, in game time (still while paused). It moves its
// object and never turns it. Disabled, it leaves the crowd where it stands; enabled again, it
// rejoins there, snapped to the mesh. The NavigationSystem runs it.
#include <optional>

#include "eng/Component.h"
#include "eng/Math.h"

namespace eng {

class NavAgent : public Component {
public:
    static constexpr const char* kTypeName = "NavAgent";
    float speed = 3.5f;  // metres per second
    float radius = 0.4f;
    float height = 1.8f;
    float acceleration = 20;  // metres per second squared

    void setDestination(Vec3 target);
    std::optional<Vec3> destination() const { return destination_; }
    // On the mesh and in the crowd.
    bool onMesh() const { return crowdIndex_ >= 0; }
    // Left to go along its path, 0 without one.
    float remainingDistance() const;

    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;
    void dumpState(nlohmann::json& entry) const override;

private:
    friend class NavigationSystem;
    std::optional<Vec3> destination_;
    bool destinationSent_ = false;
    int crowdIndex_ = -1;
};

}  // namespace eng
