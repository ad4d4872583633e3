/*
 * Slides UI objects between an in and an out position, computing where they stand from the clock
 * instead of moving them step by step. play starts the slide on an object and its whole subtree,
 * while uiPlacement walks up the parents and adds their offsets. Both rest on outAmount, where 0
 * is in and 1 is fully out.
 */
#include "eng/UiAnimation.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "eng/Engine.h"

namespace eng {

void FieldCodec<UiOffset>::read(UiOffset& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        ctx.fail("expected [x, y] in pixels");
    out = {v[0].get<float>(), v[1].get<float>()};
}

void FieldCodec<UiAnimState>::read(UiAnimState& out, const nlohmann::json& v, FieldContext& ctx) {
    if (v == "in")
        out = UiAnimState::In;
    else if (v == "out")
        out = UiAnimState::Out;
    else
        ctx.fail("expected \"in\" or \"out\"");
}

float UiAnimation::outAmount() const {
    const float target = state == UiAnimState::Out ? 1.0f : 0.0f;
    if (startedAt_ < 0 || duration <= 0) return target;
    // A whole slide takes `duration`; one turned back halfway takes half of it.
    const float moved =
        static_cast<float>(std::max(0.0, (engine().time().unscaledTime() - startedAt_) / duration));
    // With a duration of 2, a slide out from 0 stands at 0.5 after one second; turned back then,
    // it reaches 0 one second later.
    return target > from_ ? std::min(target, from_ + moved) : std::max(target, from_ - moved);
}

UiOffset UiAnimation::offsetNow() const {
    const float a = outAmount();
    return {outOffset.x * a, outOffset.y * a};
}

void UiAnimation::startSlide(UiAnimState to) {
    // Must be read before state and startedAt_ change, since outAmount uses both; otherwise a
    // slide turned back midway would jump.
    from_ = outAmount();
    state = to;
    startedAt_ = engine().time().unscaledTime();
}

void UiAnimation::slideAll(SceneObject& o, UiAnimState to) {
    for (UiAnimation* a : o.getAll<UiAnimation>())
        a->startSlide(to);
    for (SceneObject* child : o.children())
        slideAll(*child, to);
}

void UiAnimation::play(UiAnimState to) {
    slideAll(object(), to);
}

void UiAnimation::dumpState(nlohmann::json& entry) const {
    entry["anim"] = state == UiAnimState::In ? "in" : "out";
}

UiPlacement uiPlacement(const SceneObject& object) {
    UiPlacement p;
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const UiAnimation* a : o->getAll<UiAnimation>()) {
            // An animation on the object or a parent can clear these flags, and nothing further up
            // sets them again.
            if (!a->isIn()) p.takesInput = false;
            if (a->restingOut()) p.shown = false;
            UiOffset d = a->offsetNow();
            p.offset.x += d.x;
            p.offset.y += d.y;
        }
    return p;
}

}  // namespace eng
