/*
 * Builds scene text for item shop tests. The shop controller and the carousel point at each other
 * by object name, so both sides of the pair are written here together, and the caller fills in the
 * row objects, the item entries and extra fields. The text can be handed to a loader such as
 * ShopSceneFixture::start, together with an item list like the one at the end.
 */
#pragma once
// The item shop over its carousel as the tests build it: `rowLength` row objects R0, R1, ...
// and `items` ExampleShopItem entries (JSON objects), with the carousel's own settings.
#include <string>

// Each extra string is pasted straight after a closing bracket, so a non-empty one must begin with
// a comma. Passing shopExtra replaces its default whole, coin key and m_MoneyLeft included.
inline std::string itemShopScene(
    int rowLength, const std::string& items, const std::string& carouselExtra = "",
    const std::string& shopExtra = R"(, "moneyPreferenceStoreName": "coins", "m_MoneyLeft": 0)") {
    std::string row, list;
    // The red value is "0." followed by i + 1: R0 gets 0.1 and R8 gets 0.9, but R9 gets 0.10, the
    // same red as R0.
    for (int i = 0; i < rowLength; ++i) {
        row += std::string(i ? "," : "") + R"({"name": "R)" + std::to_string(i) +
               R"(", "components": [{"type": "Renderable", "mesh": "sphere", "color": [0.)" +
               std::to_string(i + 1) + R"(, 0, 0, 1]}]})";
        list += std::string(i ? ", " : "") + "\"R" + std::to_string(i) + "\"";
    }
    return R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Music", "components": [{"type": "AudioSource", "loop": true}]},
  {"name": "Buy"}, {"name": "Start"},
  {"name": "Money", "components": [{"type": "Text"}]},
  {"name": "Price", "components": [{"type": "Text"}]},
  {"name": "Name", "components": [{"type": "Text"}]},
  {"name": "Shop", "components": [{"type": "AudioSource"}, {"type": "ExampleShopController",
    "buttonAudio": "click", "buttonAudiosource": "Shop", "musicAudio": "music",
    "musicAudiosourse": "Music", "m_BuyButton": "Buy", "m_StartButton": "Start",
    "m_MoneyText": "Money", "m_CoinPriceText": "Price", "m_NameText": "Name",
    "m_CharacterSelector": "Carousel", "m_ShopItems": [)" +
           items + "]" + shopExtra + R"(}]},
  {"name": "Carousel", "components": [{"type": "CharacterSelectionController",
    "buttonAudio": "click", "exampleshop_btnFunction": "Shop", "m_CharacterViewCamera": "Main Camera",
    "m_CameraDistance": -10, "m_Characters": [)" +
           list + "]" + carouselExtra + R"(}], "children": [)" + row + R"(]}
]})";
}

// Seven items in the game's order: the three free ones, then the four the level grants.
inline const char* kSevenItems =
    R"({"m_Name": "Knife", "preferenceStoreName": "Knife", "costToUnlock": 100},
       {"m_Name": "Pistol", "preferenceStoreName": "PISTOL", "costToUnlock": 150},
       {"m_Name": "Bat", "preferenceStoreName": "Bat", "costToUnlock": 200},
       {"m_Name": "Revolver", "preferenceStoreName": "Revolver", "costToUnlock": 300},
       {"m_Name": "Shotgun", "preferenceStoreName": "Shotgun", "costToUnlock": 1200},
       {"m_Name": "Chainsaw", "preferenceStoreName": "Chainsaw", "costToUnlock": 2000},
       {"m_Name": "Thumper", "preferenceStoreName": "Thumper", "costToUnlock": 3500})";
