#pragma once
// A small fixed scene for the window demo and its screenshot checks: a field with cover, two
// ground creatures, a flying one and a HUD.
#include "RenderFrame.h"

namespace eng::windowed {

class DemoScene {
public:
    static constexpr Colour kSky{0.55f, 0.72f, 0.90f, 1};
    static constexpr Colour kGround{0.30f, 0.52f, 0.25f, 1};
    static constexpr Colour kCreature{0.85f, 0.20f, 0.15f, 1};
    static constexpr Colour kFlyer{0.60f, 0.30f, 0.85f, 1};
    static constexpr Colour kLevelText{1.0f, 0.85f, 0.2f, 1};
    static constexpr Vec3 kNearCreature{-1.5f, 0, 6};
    static constexpr Vec3 kFarCreature{3.0f, 0, 11};
    static constexpr Vec3 kFlyerPosition{1.2f, 3.4f, 9};

    // The frame at `seconds` into the demo; `paused` changes the HUD's title.
    static RenderFrame frame(float seconds, bool paused = false);
};

}  // namespace eng::windowed
