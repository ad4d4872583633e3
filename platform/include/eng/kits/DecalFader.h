#pragma once
// A bullet hole stuck to what a shot hit (a child of it). After `lifeSeconds` of game
// time it goes back to the pool under `poolIndex` (destroyed without a pool).
#include "eng/Component.h"

namespace eng::kits {

class DecalFader : public Component {
public:
    static constexpr const char* kTypeName = "DecalFader";
    float lifeSeconds = 10;
    int poolIndex = 2;

    // Game time left before it goes.
    double timeLeft() const { return left_; }
    void onEnabled() override;
    void onFrame() override;

private:
    double left_ = 0;
};

}  // namespace eng::kits
