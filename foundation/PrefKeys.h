#pragma once
// Every key the game keeps in the store, in one place. Components read and write them by
// these names; the spelling is the stored data's and must not change.
namespace game::keys {

// Settings and screen state.
inline constexpr const char* Music = "Music";              // int 1/0
inline constexpr const char* Sound = "Sound";              // int 1/0
inline constexpr const char* AudioToggle = "AudioToggle";  // int, master sound of the levels
inline constexpr const char* joyS = "joyS";                // "YES"/"NO"
inline constexpr const char* sens = "sens";                // float, look sensitivity slider
inline constexpr const char* smooth = "smooth";            // float, look smoothing slider
inline constexpr const char* NeverShow = "NeverShow";      // "HELP" hides the help
inline constexpr const char* Mode = "Mode";                // "Auto"/"Manual" fire mode

// Level progress.
inline constexpr const char* level1 = "level1";
inline constexpr const char* level2 = "level2";
inline constexpr const char* currlevel1 = "currlevel1";
inline constexpr const char* currlevel2 = "currlevel2";
inline constexpr const char* levellevels = "levellevels";
inline constexpr const char* spawnenemy = "spawnenemy";
inline constexpr const char* totalEnimiesLenght = "totalEnimiesLenght";
inline constexpr const char* currentIndexEnimies = "currentIndexEnimies";
inline constexpr const char* totalenemies = "totalenemies";
inline constexpr const char* LenghtEnimes = "LenghtEnimes";

// Coins and purchases.
inline constexpr const char* coins = "coins";
inline constexpr const char* IsMp5 = "IsMp5";
inline constexpr const char* IsM4 = "IsM4";
inline constexpr const char* IsAk47 = "IsAk47";
inline constexpr const char* IsSniper = "IsSniper";
inline constexpr const char* IsKatana = "IsKatana";
inline constexpr const char* IsBow = "IsBow";
inline constexpr const char* Isshotgun = "Isshotgun";
inline constexpr const char* M4 = "M4";
inline constexpr const char* Sniper = "Sniper";
inline constexpr const char* Shotgun = "Shotgun";  // string in one shop, int in another
inline constexpr const char* Ak47 = "Ak47";
inline constexpr const char* MP5 = "MP5";
inline constexpr const char* M1911 = "M1911";
inline constexpr const char* weponmp5 = "weponmp5";
inline constexpr const char* weponm6 = "weponm6";
inline constexpr const char* weponsniper = "weponsniper";
inline constexpr const char* weponAk = "weponAk";
inline constexpr const char* weponbow = "weponbow";
inline constexpr const char* count = "count";
inline constexpr const char* Knife = "Knife";
inline constexpr const char* PISTOL = "PISTOL";
inline constexpr const char* Bat = "Bat";
// Item-shop weapons that the level grants when their int is exactly 1.
inline constexpr const char* Chainsaw = "Chainsaw";
inline constexpr const char* Thumper = "Thumper";
inline constexpr const char* Revolver = "Revolver";
// Defaults of the carousel item shop's configurable keys.
inline constexpr const char* Money = "Money";
inline constexpr const char* Player = "Player";
inline constexpr const char* SelectedIndex = "SelectedIndex";

}  // namespace game::keys
