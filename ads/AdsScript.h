#pragma once
// A link button: opens the address the button passes, through the engine's checked opener.
#include <string>

#include "eng/Component.h"

namespace game {

class AdsScript : public eng::Component {
public:
    static constexpr const char* kTypeName = "AdsScript";
    void InsertGameLink(const std::string& link);
};

}  // namespace game
