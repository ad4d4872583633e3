/*
 * Keeps one process-wide set of hooks, with a default set standing in when none is installed.
 */
#include "eng/kits/KitHooks.h"

namespace eng::kits {

namespace {
KitHooks noHooks;
KitHooks* installed = nullptr;
}  // namespace

void setKitHooks(KitHooks* hooks) {
    // Not owned: the hooks must outlive their use here. Null brings back the defaults.
    installed = hooks;
}

KitHooks& kitHooks() {
    return installed ? *installed : noHooks;
}

}  // namespace eng::kits
