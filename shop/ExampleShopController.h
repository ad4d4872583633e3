#pragma once
// The item shop over the 3D carousel: the focused item's name and price (or "Already
// Purchased!"), a buy button while it is locked and a start button once it is owned.
// Purchases are paid from the balance under `moneyPreferenceStoreName` and unlock the item
// under its own key.
#include <string>
#include <vector>

#include "eng/Component.h"
#include "shop/ExampleShopItem.h"

namespace eng {
class AudioSource;
struct AudioClip;
class SceneObject;
}  // namespace eng

namespace game {

class CharacterSelectionController;

class ExampleShopController : public eng::Component {
public:
    const eng::AudioClip* buttonAudio = nullptr;
    eng::AudioSource* buttonAudiosource = nullptr;
    const eng::AudioClip* musicAudio = nullptr;
    eng::AudioSource* musicAudiosourse = nullptr;
    eng::SceneObject* m_BuyButton = nullptr;
    eng::SceneObject* m_StartButton = nullptr;
    int m_MoneyLeft = 4200;
    eng::SceneObject* m_MoneyText = nullptr;  // objects whose Text shows the line
    eng::SceneObject* m_CoinPriceText = nullptr;
    eng::SceneObject* m_NameText = nullptr;
    std::vector<ExampleShopItem> m_ShopItems;
    eng::SceneObject* m_CharacterSelector = nullptr;
    std::string moneyPreferenceStoreName = "Money";

    void onEnabled() override;
    void onDisabled() override;
    void onStarted() override;
    void onFrame() override;

    void BuyItem();
    void SelectCharacter();
    // Relocks every item without refund; no scene binds it.
    void ResetPurchases();
    void AddMoney() {}
    void UpdateTotalMoney();
    void Play_clip(const eng::AudioClip* clip);
    void MusicClip(const eng::AudioClip* clip);

    int selectedIndex() const { return currentSelectedCharacterIndex; }
    void dumpState(nlohmann::json& entry) const override;

private:
    eng::SceneObject* carouselObject() const;
    CharacterSelectionController* carousel() const;
    // The focused item's index (the last item when the carousel is beyond it), or -1.
    int focusedItem() const;
    void refreshButtons();
    void setLine(eng::SceneObject* label, const std::string& text);

    std::string preferenceStoreName = "Player";
    eng::SceneObject* currentSelectedCharacter = nullptr;  // not read
    int currentSelectedCharacterIndex = 0;
};

}  // namespace game
