/*
 * Runs the item shop by asking the carousel each frame which entry is in focus and turning that
 * into an item index for the labels and the buy and start buttons. Ownership and balance are held
 * both in memory and in the preference store; starting loads them and a purchase writes both. Each
 * use of the carousel first checks that its object is still in the scene. Buying an item also
 * makes it the selected one.
 */
#include "shop/ExampleShopController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "eng/AudioSource.h"
#include "eng/Engine.h"
#include "eng/Text.h"
#include "foundation/PrefKeys.h"
#include "foundation/SoundRules.h"
#include "shop/CharacterSelectionController.h"
#include "shop/ShopUi.h"

namespace game {

namespace {
// Compares addresses without dereferencing o, so it can be asked about an object that has already
// been destroyed.
bool inScene(const eng::Scene& scene, const eng::SceneObject* o) {
    return std::any_of(scene.objects().begin(), scene.objects().end(),
                       [o](const auto& p) { return p.get() == o; });
}
}  // namespace

eng::SceneObject* ExampleShopController::carouselObject() const {
    // The carousel object may have been destroyed before the shop (a teardown, a destroy).
    return m_CharacterSelector && inScene(engine().scene(), m_CharacterSelector)
               ? m_CharacterSelector
               : nullptr;
}

void ExampleShopController::onEnabled() {
    setActiveIfSet(carouselObject(), true);
}

void ExampleShopController::onDisabled() {
    setActiveIfSet(carouselObject(), false);
}

CharacterSelectionController* ExampleShopController::carousel() const {
    eng::SceneObject* o = carouselObject();
    return o ? o->get<CharacterSelectionController>() : nullptr;
}

// Clamps to the item list: with 3 items, carousel index 5 gives 2. A missing carousel, an empty
// list or no focus gives -1, which callers must test before indexing.
int ExampleShopController::focusedItem() const {
    CharacterSelectionController* c = carousel();
    if (!c || m_ShopItems.empty()) return -1;
    const int index = c->GetSelectedObjectIndex();
    if (index < 0) return -1;
    return std::min(index, static_cast<int>(m_ShopItems.size()) - 1);
}

void ExampleShopController::setLine(eng::SceneObject* label, const std::string& text) {
    if (label) setText(label->get<eng::Text>(), text);
}

void ExampleShopController::onStarted() {
    eng::PreferenceStore& store = engine().store();
    // The three free items are owned on every visit; the scene-change flush keeps them.
    for (const char* key : {keys::Knife, keys::PISTOL, keys::Bat})
        store.setInt(key, 1);
    // The current value is the fallback, so 4200 or the scene's amount holds until a balance is
    // stored.
    m_MoneyLeft = store.getInt(moneyPreferenceStoreName, m_MoneyLeft);
    setLine(m_MoneyText, std::to_string(m_MoneyLeft) + " COINS");
    // Follows the writes above so that items using those keys load as owned.
    for (ExampleShopItem& item : m_ShopItems)
        item.CheckLockState(store);
    refreshButtons();
    MusicClip(musicAudio);
}

// Works from the remembered index rather than the carousel, so it can run before anything is in
// focus. An index outside the list leaves both buttons as they are.
void ExampleShopController::refreshButtons() {
    const int i = currentSelectedCharacterIndex;
    if (i < 0 || i >= static_cast<int>(m_ShopItems.size())) return;
    const bool owned = m_ShopItems[static_cast<size_t>(i)].owned();
    setActiveIfSet(m_StartButton, owned);
    setActiveIfSet(m_BuyButton, !owned);
}

void ExampleShopController::onFrame() {
    const int index = focusedItem();
    if (index < 0) return;  // nothing in focus: the labels and buttons stay as they are
    currentSelectedCharacterIndex = index;
    const ExampleShopItem& item = m_ShopItems[static_cast<size_t>(index)];
    setLine(m_CoinPriceText,
            item.lockState < 1 ? std::to_string(item.costToUnlock) : "Already Purchased!");
    setLine(m_NameText, item.m_Name);
    refreshButtons();
}

// An owned item skips payment and is just selected; a locked one is paid for first. The price may
// equal the balance: 4200 coins buy an item costing 4200 and leave 0, while the default price of
// 10000 is refused with a click and no change to the stored selection.
void ExampleShopController::BuyItem() {
    const int index = focusedItem();
    if (index < 0) {
        Play_clip(buttonAudio);
        return;
    }
    currentSelectedCharacterIndex = index;
    eng::PreferenceStore& store = engine().store();
    ExampleShopItem& item = m_ShopItems[static_cast<size_t>(index)];
    if (!item.owned()) {
        if (item.costToUnlock > m_MoneyLeft) {
            refreshButtons();
            Play_clip(buttonAudio);
            return;
        }
        item.lockState = 1;
        store.setInt(item.preferenceStoreName, 1);
        m_MoneyLeft -= item.costToUnlock;
        UpdateTotalMoney();
        // The bare number replaces what UpdateTotalMoney wrote.
        setLine(m_MoneyText, std::to_string(m_MoneyLeft));
        store.setInt(moneyPreferenceStoreName, m_MoneyLeft);
    }
    store.setInt(preferenceStoreName, currentSelectedCharacterIndex);
    if (CharacterSelectionController* c = carousel()) c->SaveSelection();
    refreshButtons();
    Play_clip(buttonAudio);
}

void ExampleShopController::SelectCharacter() {
    engine().store().setInt(preferenceStoreName, currentSelectedCharacterIndex);
}

void ExampleShopController::ResetPurchases() {
    for (ExampleShopItem& item : m_ShopItems) {
        // Memory and store are cleared together, since owned() reads lockState and the next start
        // reads the store.
        item.lockState = 0;
        engine().store().setInt(item.preferenceStoreName, 0);
    }
    UpdateTotalMoney();
}

void ExampleShopController::UpdateTotalMoney() {
    setLine(m_MoneyText, std::to_string(engine().store().getInt(keys::coins)));
}

void ExampleShopController::Play_clip(const eng::AudioClip* clip) {
    playClick(engine().store(), buttonAudiosource, clip, ClickRule::StopWhenOff);
}

void ExampleShopController::MusicClip(const eng::AudioClip* clip) {
    playMusic(engine().store(), musicAudiosourse, clip, MusicRule::WhenOne);
}

void ExampleShopController::dumpState(nlohmann::json& entry) const {
    entry["money_left"] = m_MoneyLeft;
    entry["selected_index"] = currentSelectedCharacterIndex;
}

}  // namespace game
