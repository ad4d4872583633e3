#pragma once
// The levels' part of the game set-up: component types, shared statics and the kit hooks.
namespace eng {
class Registry;
}

namespace game {

// Needs the kits registered first (the player gains its delay_iit handler).
void registerLevelsComponents(eng::Registry& registry);
// Every static owned by the level classes, under "Class.field" (once per process).
void registerLevelsStatics();
// Puts the game's additions at the kits' hook points (for the whole run).
void installLevelHooks();

}  // namespace game
