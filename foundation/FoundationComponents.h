#pragma once
// Registers the foundation's component types and shared statics.
namespace eng {
class Registry;
}

namespace game {

void registerFoundationComponents(eng::Registry& registry);
void registerFoundationStatics();

}  // namespace game
