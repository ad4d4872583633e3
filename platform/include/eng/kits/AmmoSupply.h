#pragma once
// An ammunition box: the player using it (E, or the pick-up button, while his use ray rests
// on it) refills the weapon in hand to what it started with.
#include "eng/Component.h"

namespace eng::kits {

class FirstPersonPlayer;

class AmmoSupply : public Component {
public:
    static constexpr const char* kTypeName = "AmmoSupply";
    void use(FirstPersonPlayer& player);
};

}  // namespace eng::kits
