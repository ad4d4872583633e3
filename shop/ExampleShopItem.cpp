/*
 * Loads an item's lock state from the store under its own key.
 */
#include "shop/ExampleShopItem.h"

#include "eng/PreferenceStore.h"

namespace game {

void ExampleShopItem::CheckLockState(const eng::PreferenceStore& store) {
    lockState = store.getInt(preferenceStoreName);
}

}  // namespace game
