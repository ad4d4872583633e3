#pragma once
// Scenario verbs for playing a level headless, through the input the player has:
//   N aim YAW PITCH           the player's view, absolute, in degrees
//   N fire down|up            hold or release the trigger of the player's weapons
//   N move FORWARD RIGHT      the movement axes, -1..1
//   N damage "OBJECT" AMOUNT  hands the damage to the first active object of that name, as
//                             a hit of the player would
//   N spawn "TEMPLATE" X Y Z [near "OBJECT"]
//                             an instance of the template, unrotated, at world X Y Z, or X
//                             right, Y up and Z forward of the named active object
#include "Scenario.h"

namespace app {

void addLevelVerbs(ScenarioVerbs& verbs);

}  // namespace app
