#pragma once
// The shop's part of the game set-up: component types and shared statics.
namespace eng {
class Registry;
}

namespace game {

void registerShopComponents(eng::Registry& registry);
// Every static owned by the shop classes, under "Class.field" (once per process).
void registerShopStatics();

}  // namespace game
