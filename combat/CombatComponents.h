#pragma once
// The combat part of the game set-up: rockets, fire modes, turrets, the companion, enemy
// health bars, the keyboard character and the weapon HUD.
namespace eng {
class Registry;
}

namespace game {

// Needs the kits registered first.
void registerCombatComponents(eng::Registry& registry);
// The HUD's statics, under "Class.field" (once per process).
void registerCombatStatics();

}  // namespace game
