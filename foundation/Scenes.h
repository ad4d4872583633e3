#pragma once
// The scenes the game opens by name or build index.
namespace game::scenes {

inline constexpr const char* MainMenu = "Main menu";  // build index 0
inline constexpr const char* Missions = "Missions";
inline constexpr const char* LevelSelector1 = "LevelSelector 1";
inline constexpr const char* LevelSelector2 = "LevelSelector 2";
inline constexpr const char* SnowGreen = "snow green";
inline constexpr const char* SnowGreen2 = "snow green 2";
inline constexpr const char* Dry = "Dry";
inline constexpr const char* GameMenu = "Game menu";
inline constexpr const char* WeaponPannel = "weaponPannel";
inline constexpr const char* Selection = "selection";

// The scene the app opens with; the ad networks start only there.
inline constexpr int kFirstSceneIndex = 0;
// The ad manager's reward scene.
inline constexpr int kRewardSceneIndex = 1;
// Where loadlevel goes as soon as it starts.
inline constexpr int kLoadlevelTargetIndex = 7;

}  // namespace game::scenes
