#pragma once
// The four dialogs (settings, coins, selections, weapons) and two menu panels that the weapon
// selector and the selection menu switch between in the same way; each handler shows one
// dialog and hides the other three.
namespace eng {
class SceneObject;
}

namespace game {

struct ShopDialogs {
    eng::SceneObject* setting = nullptr;
    eng::SceneObject* coins = nullptr;
    eng::SceneObject* selections = nullptr;
    eng::SceneObject* weapons = nullptr;
    eng::SceneObject* borderMenu = nullptr;
    eng::SceneObject* mainPanel = nullptr;

    void settings() const;
    void menu() const;  // the coins dialog, with the border menu shown again
    void selectCoins() const;
    void weaponsWindow() const;
    void startSelection() const;  // the selections on the main panel, the border menu hidden

private:
    void only(eng::SceneObject* shown) const;
};

}  // namespace game
