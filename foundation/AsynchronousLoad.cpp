/*
 * Runs one scene load as a coroutine: it asks the engine for the load, then on each frame copies
 * the operation's progress to the widgets the style names and decides whether the new scene may
 * activate. The label text is built apart from the loop, and two of its forms share their 0.9
 * scaling with the fill image. The widgets are raw pointers read again after each wait, so they
 * must outlive the routine.
 */
#include "foundation/AsynchronousLoad.h"

#include <algorithm>

#include "eng/Engine.h"
#include "eng/Widgets.h"
#include "foundation/NumberFormat.h"

namespace game {

namespace {
// Progress of 0.9 counts as full: 0.45 gives 0.5, and 0.9 or more gives 1.
float shownProgress(float p) {
    return std::clamp(p / 0.9f, 0.0f, 1.0f);
}
}  // namespace

std::string loadLabelText(LoadStyle::Label label, float p) {
    switch (label) {
        case LoadStyle::Label::None:
            return "";
        case LoadStyle::Label::RoundedShown:
            return shortestForm(roundHalfEven(shownProgress(p) * 100.0f)) + "%";
        case LoadStyle::Label::PlainShown:
            return formatFloat7(shownProgress(p) * 100.0f) + "%";
        case LoadStyle::Label::RoundedUnclamped:
            // With no clamp, a progress of 1 gives 111.1 and prints "111%".
            return shortestForm(roundHalfEven(p / 0.9f * 100.0f)) + "%";
        case LoadStyle::Label::TruncatedRaw:
            return std::to_string(static_cast<int>(p * 100.0f)) + "%";
    }
    return "";
}

eng::Routine asynchronousLoad(eng::Engine& engine, LoadTarget target, LoadStyle style) {
    if (style.firstFrameWait) co_await eng::WaitFrame{};
    std::shared_ptr<eng::LoadOperation> op =
        std::holds_alternative<std::string>(target)
            ? engine.loadSceneAsync(std::get<std::string>(target))
            : engine.loadSceneAsync(std::get<int>(target));
    if (!op) co_return;  // not in the build list: logged, nothing loads
    // NeverHeld lets the scene in from the start; the other styles begin held and rely on the loop
    // to release it.
    op->allowActivation = style.activation == LoadStyle::Activation::NeverHeld;
    while (!op->isDone()) {
        float p = op->progress();
        if (style.text && style.label != LoadStyle::Label::None)
            style.text->text = loadLabelText(style.label, p);
        if (style.fillImage) {
            if (style.fill == LoadStyle::Fill::ShownProgress)
                style.fillImage->fillAmount = shownProgress(p);
            if (style.fill == LoadStyle::Fill::RawProgress) style.fillImage->fillAmount = p;
        }
        if (style.slider) style.slider->setValue(p);
        if (style.activation == LoadStyle::Activation::AtExactlyNinety && p == 0.9f)
            op->allowActivation = true;
        if (style.activation == LoadStyle::Activation::AtLeastNinety && p >= 0.9f)
            op->allowActivation = true;
        co_await eng::WaitFrame{};
    }
}

}  // namespace game
