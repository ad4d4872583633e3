#pragma once
// The advertising components under the names that scenes and buttons use.
namespace eng {
class Registry;
}

namespace game {

void registerAdsComponents(eng::Registry& registry);

}  // namespace game
