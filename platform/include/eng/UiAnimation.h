#pragma once
// A menu element that slides into view ("in") or out of it ("out"). Playing it in or out
// moves it and every UiAnimation below it at once, over `duration` seconds of real time, so
// menus still move while the game stands at time scale 0. Active flags never change: an out
// element stays active, the window simply draws nothing of it and gives it no input once it
// rests out.
#include <nlohmann/json_fwd.hpp>

#include "eng/Component.h"
#include "eng/Registry.h"

namespace eng {

struct UiOffset {
    float x = 0, y = 0;
};

enum class UiAnimState { In, Out };

template <>
struct FieldCodec<UiOffset> {
    static void read(UiOffset& out, const nlohmann::json& v, FieldContext& ctx);
};
// "in" or "out".
template <>
struct FieldCodec<UiAnimState> {
    static void read(UiAnimState& out, const nlohmann::json& v, FieldContext& ctx);
};

class UiAnimation : public Component {
public:
    static constexpr const char* kTypeName = "UiAnimation";

    UiAnimState state = UiAnimState::In;  // where it is or is heading; the scene's start state
    float duration = 0.3f;                // seconds of real time for one slide
    UiOffset outOffset{0, -800};          // pixels from its place where it rests when out

    // Handlers: this element and every UiAnimation below it.
    void PlayIn() { play(UiAnimState::In); }
    void PlayOut() { play(UiAnimState::Out); }

    bool isIn() const { return state == UiAnimState::In; }
    // 0 in its place, 1 resting out, in between while it slides.
    float outAmount() const;
    bool restingOut() const { return state == UiAnimState::Out && outAmount() >= 1; }
    // Its own offset now, in pixels.
    UiOffset offsetNow() const;

    void dumpState(nlohmann::json& entry) const override;

private:
    void play(UiAnimState to);
    void startSlide(UiAnimState to);
    static void slideAll(SceneObject& o, UiAnimState to);
    float from_ = 0;         // outAmount when the slide began
    double startedAt_ = -1;  // real time the slide began; < 0: resting
};

// Where an object is in its menu animations: any element on it or above it that is out takes
// its input away, one resting out hides it, and the slides of all of them add up.
struct UiPlacement {
    bool takesInput = true;
    bool shown = true;
    UiOffset offset;
};
UiPlacement uiPlacement(const SceneObject& object);

}  // namespace eng
