#pragma once
// Shows an interstitial through the scene's ad manager, the object named
// "AddCallManager2019". A scene without it, or without its component, shows none.
namespace eng {
class Engine;
}

namespace game {

void showInterstitial(eng::Engine& engine);

}  // namespace game
