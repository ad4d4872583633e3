/*
 * Sets the listener volume from a stored switch, testing hasKey first because getInt's default of
 * 1 would hide a missing key.
 */
#include "levels/MasterSound.h"

#include "eng/Engine.h"
#include "foundation/PrefKeys.h"

namespace game {

void applyMasterSound(eng::Engine& engine) {
    eng::PreferenceStore& store = engine.store();
    if (store.hasKey(keys::AudioToggle)) {
        engine.audio().setListenerVolume(store.getInt(keys::AudioToggle, 1) == 1 ? 1.0f : 0.0f);
    } else {
        engine.audio().setListenerVolume(0.5f);
        store.setInt(keys::AudioToggle, 1);
        store.save();
    }
}

}  // namespace game
