#pragma once
#include "eng/Component.h"

namespace eng {

// Fades and locks a group of widgets as a whole.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksInput = true;
};

}  // namespace eng
