/*
 * Keeps the stored fire mode and the visible controls in step: each switch writes the preference,
 * saves it, then shows the controls for it. At start a missing key is stored as "Manual", while an
 * existing one is only shown.
 */
#include "combat/AutoShoot.h"

#include "eng/Engine.h"
#include "foundation/PrefKeys.h"

namespace game {

namespace {
void setShown(eng::SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}
}  // namespace

void AutoShoot::onStarted() {
    eng::PreferenceStore& s = engine().store();
    // Only an absent key is "no mode yet"; an empty or unknown text is left alone.
    if (!s.hasKey(keys::Mode)) {
        store("Manual");
        return;
    }
    show(s.getString(keys::Mode));
}

void AutoShoot::Manual() {
    store("Auto");
}

void AutoShoot::AutoMaticShot() {
    store("Manual");
}

void AutoShoot::store(const std::string& mode) {
    eng::PreferenceStore& s = engine().store();
    s.setString(keys::Mode, mode);
    s.save();
    // Reading the key back makes the controls follow what the store holds, not the argument.
    show(s.getString(keys::Mode));
}

void AutoShoot::show(const std::string& mode) {
    if (mode == "Auto") {
        setShown(Shoot_btn, false);
        setShown(manuaals, false);
        setShown(AutoShot, true);
    } else if (mode == "Manual") {
        setShown(manuaals, true);
        setShown(Shoot_btn, true);
        setShown(AutoShot, false);
    }
}

}  // namespace game
