#pragma once
// Takes the intro card away once its animation has switched itself off: the card is hidden at
// once and this object goes seven seconds later.
#include "eng/Component.h"

namespace eng {
class ClipAnimation;
class SceneObject;
}  // namespace eng

namespace game {

class DestroyConvas : public eng::Component {
public:
    eng::SceneObject* convas = nullptr;
    eng::ClipAnimation* anim = nullptr;

    void onFrame() override;

private:
    bool destroying_ = false;
};

}  // namespace game
