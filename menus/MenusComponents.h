#pragma once
// The menus' component types and shared statics.
namespace eng {
class Registry;
}

namespace game {

void registerMenusComponents(eng::Registry& r);
void registerMenusStatics();

}  // namespace game
