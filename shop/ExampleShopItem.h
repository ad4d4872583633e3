#pragma once
// One item of the carousel item shop, filled in the scene: its key in the store, price and
// name; lockState is loaded from the store (above 0: owned).
#include <string>

namespace eng {
class PreferenceStore;
}

namespace game {

struct ExampleShopItem {
    int lockState = 0;
    int costToUnlock = 10000;
    float moneyCostToUnlock = 1;  // not read
    std::string preferenceStoreName;
    std::string m_Name;

    const std::string& GetPreferenceStoreName() const { return preferenceStoreName; }
    void CheckLockState(const eng::PreferenceStore& store);
    bool owned() const { return lockState >= 1; }
};

}  // namespace game
