#pragma once
// A selection screen of five weapons (AK-47, M4, sniper, bow, MP5) with a watch offer for
// four of them and three coin purchases. Picking a weapon stores its index under "count"; the
// screen redraws itself from that key every frame.
#include "eng/Color.h"
#include "eng/Component.h"

namespace eng {
class AudioSource;
struct AudioClip;
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace game {

struct ShopDialogs;

class SelectionMenu : public eng::Component {
public:
    // The weapon last picked, when it is not bought yet; no component acts on them.
    static bool isAk, ism6, ismp5, issniper, isbow;
    static int weapon_no;  // not read or written

    eng::SceneObject* mainPaneel = nullptr;
    eng::SceneObject* watch_btn_ak = nullptr;
    eng::SceneObject* watch_btn_mp5 = nullptr;
    eng::SceneObject* watch_btn_m6 = nullptr;
    eng::SceneObject* watch_btn_sniper = nullptr;
    eng::AudioSource* audio_source = nullptr;
    const eng::AudioClip* audioclip = nullptr;
    int detectCoins = 0;
    eng::Text* current_coins = nullptr;
    int cooooons = 0;
    eng::Color highlighted;
    eng::Color normal;
    // Display objects; the scene names them as the pick handlers are named.
    eng::SceneObject* akObject = nullptr;
    eng::SceneObject* m6Object = nullptr;
    eng::SceneObject* mp5Object = nullptr;
    eng::SceneObject* bowObject = nullptr;
    eng::SceneObject* sniperObject = nullptr;
    eng::Image* ak47 = nullptr;
    eng::Image* m66 = nullptr;
    eng::Image* mp55 = nullptr;
    eng::Image* bow5 = nullptr;
    eng::Image* sniper5 = nullptr;
    int coun = 0;
    eng::Image* buttony = nullptr;
    eng::Text* weapons_name = nullptr;
    eng::SceneObject* setting_Dialog = nullptr;
    eng::SceneObject* coins_Dialog = nullptr;
    eng::SceneObject* Selections_Dialog = nullptr;
    eng::SceneObject* borderMenu = nullptr;
    eng::SceneObject* Weapons_Dialog = nullptr;

    void onStarted() override;
    void onFrame() override;

    // Pick handlers, bound as "ak", "m6", "sniper", "bow", "mp5".
    void ak();
    void m6();
    void sniper();
    void bow();
    void mp5();
    void Get_MP5_click();
    void Get_M4_click();
    void Getsniper_click();
    void menu();
    void Settings();
    void Select_coins();
    void Start_Selection();
    void Weapons_window();
    void Play_clip();

private:
    ShopDialogs dialogs() const;
    void pick(int index, bool& flag, const char* key);
    void buy(const char* key, int price);
    void redraw();
};

}  // namespace game
