#pragma once
// The loading routine the screens share: it starts an asynchronous scene load, shows its
// progress each frame, and lets the new scene in once it is loaded. Each screen carries its
// own copy with small differences, given here as a LoadStyle.
#include <string>
#include <variant>

#include "eng/Routine.h"

namespace eng {
class Engine;
class Image;
class Slider;
class Text;
}  // namespace eng

namespace game {

struct LoadStyle {
    // Waits one frame before the load starts.
    bool firstFrameWait = true;

    enum class Fill { None, ShownProgress, RawProgress };  // q = p / 0.9 clamped, or p itself
    Fill fill = Fill::None;
    eng::Image* fillImage = nullptr;
    eng::Slider* slider = nullptr;  // takes p itself

    enum class Label {
        None,
        RoundedShown,      // q x 100, half to even: "56%"
        PlainShown,        // q x 100 with up to seven significant digits: "55.55556%"
        RoundedUnclamped,  // (p / 0.9) x 100, half to even, not clamped
        TruncatedRaw       // p x 100 cut to a whole number: "90%"
    };
    Label label = Label::None;
    eng::Text* text = nullptr;

    enum class Activation { AtExactlyNinety, AtLeastNinety, NeverHeld };
    Activation activation = Activation::AtExactlyNinety;
};

using LoadTarget = std::variant<std::string, int>;  // scene name or build index

// The percentage label text for a progress value, as each copy shows it.
std::string loadLabelText(LoadStyle::Label label, float p);

// The routine; the owner starts it with startRoutine(). An unknown target logs one line and
// the routine ends without a load.
eng::Routine asynchronousLoad(eng::Engine& engine, LoadTarget target, LoadStyle style);

}  // namespace game
