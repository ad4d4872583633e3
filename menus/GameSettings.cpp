#include "menus/GameSettings.h"

#include <cmath>

#include "eng/Engine.h"
#include "eng/Widgets.h"
#include "eng/kits/CameraLook.h"
#include "foundation/NumberFormat.h"
#include "foundation/PrefKeys.h"
#include "menus/MenuParts.h"

namespace game {

namespace {
// The sensitivity slider's place when nothing usable is stored, and the reset values.
constexpr float kFirstSensitivity = 4;
constexpr float kResetSensitivity = 3, kResetSmoothing = 0.35f;
}  // namespace

std::string GameSettings::label(float value, int decimals) {
    return shortestForm(roundToDecimals(value, decimals));
}

void GameSettings::onStarted() {
    if (General_dialog && Control_dialog && Graphics_dialog) showTab(General_dialog);
    eng::PreferenceStore& store = engine().store();
    // The smoothing stored earlier, now that levels apply it: the slider starts there instead of
    // writing the scene's value over it.
    if (const float smooth = store.getFloat(keys::smooth);
        Smooth_speed && store.kindOf(keys::smooth) == eng::PrefKind::Float && std::isfinite(smooth))
        Smooth_speed->setValue(smooth);
    // A stored 0 (or nothing, or a value of another kind) counts as never set.
    const float stored = store.getFloat(keys::sens);
    if (!Senstivity) return;
    if (stored != 0) {
        Senstivity->setValue(stored);
    } else {
        Senstivity->setValue(kFirstSensitivity);
        store.setFloat(keys::sens, Senstivity->value());
    }
}

void GameSettings::onFrame() {
    eng::PreferenceStore& store = engine().store();
    if (Smooth_speed) {
        store.setFloat(keys::smooth, Smooth_speed->value());
        store.save();
    }
    if (Senstivity) {
        store.setFloat(keys::sens, Senstivity->value());
        store.save();
    }
    if (sen_valuse && Senstivity) sen_valuse->text = label(Senstivity->value(), 1);
    if (smooth_text && Smooth_speed) smooth_text->text = label(Smooth_speed->value(), 2);
}

void GameSettings::showTab(eng::SceneObject* tab) {
    for (eng::SceneObject* t : {General_dialog, Control_dialog, Graphics_dialog})
        setActiveIfSet(t, t == tab);
}

void GameSettings::Genral_btn() {
    showTab(General_dialog);
}

void GameSettings::Control_btn() {
    showTab(Control_dialog);
}

void GameSettings::Graphics_btn() {
    showTab(Graphics_dialog);
}

void GameSettings::Mouse_senetivity() {
    if (Senstivity) eng::kits::CameraLook::sensitivity = Senstivity->value();
}

void GameSettings::SmoothSpeed_Settings() {
    if (Smooth_speed) eng::kits::CameraLook::smoothSpeed = Smooth_speed->value();
}

void GameSettings::Reset_Settings() {
    if (Senstivity) Senstivity->setValue(kResetSensitivity);
    if (Smooth_speed) Smooth_speed->setValue(kResetSmoothing);
}

}  // namespace game
