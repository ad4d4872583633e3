#pragma once
// The six-gun selector: pick a gun to see its picture, name and whether it is owned; three
// are bought with coins, the AK-47 is offered for a video, the MP5 and the M1911 are always
// owned. Four dialogs (weapons, settings, coins, selections), the coin balance every frame,
// and two link buttons.
#include <string>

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

class WeaponSelector : public eng::Component {
public:
    std::string thornbyLink;
    std::string AdsURL;
    eng::SceneObject* army = nullptr;
    eng::SceneObject* building = nullptr;
    eng::SceneObject* assault = nullptr;
    eng::SceneObject* green = nullptr;
    eng::Text* need_coins = nullptr;
    eng::SceneObject* watch_btn_ak = nullptr;
    eng::SceneObject* Get_btn_sniper = nullptr;
    eng::SceneObject* get_btn_m4 = nullptr;
    eng::SceneObject* get_btn_shotgun = nullptr;
    eng::Text* current_coins = nullptr;
    int sniper_coins = 0;
    int shotgun_coins = 0;
    int m4_coins = 0;
    eng::Text* not_enough_coins = nullptr;
    eng::Text* weapon_name = nullptr;
    eng::SceneObject* m4_image = nullptr;
    eng::SceneObject* mp5_image = nullptr;
    eng::SceneObject* sniper_image = nullptr;
    eng::SceneObject* m1911_image = nullptr;
    eng::SceneObject* shotgun_image = nullptr;
    eng::SceneObject* ak47_image = nullptr;
    std::string equiped;  // sprite names
    std::string Not_equiped;
    eng::Image* eq_not = nullptr;
    eng::SceneObject* borderMenu = nullptr;
    eng::SceneObject* mainPaneel = nullptr;
    eng::AudioSource* audio_source = nullptr;
    const eng::AudioClip* audioclip = nullptr;
    eng::SceneObject* setting_Dialog = nullptr;
    eng::SceneObject* coins_Dialog = nullptr;
    eng::SceneObject* Selections_Dialog = nullptr;
    eng::SceneObject* Weapons_Dialog = nullptr;

    void onStarted() override;
    void onFrame() override;

    void M4();
    void AK_47();
    void Sniper();
    void Shot_Gun();
    void M1991();
    void MP5();
    void Get_m4();
    void Get_sniper();
    void Get_shotgun();
    void Settings();
    void menu();
    void Select_coins();
    void Weapons_window();
    void Start_Selection();
    void Rewardedvideo() {}
    void ClosedAds() {}
    void OpenURl();
    void Thornby();
    void Play_clip();

private:
    ShopDialogs dialogs() const;
    enum Gun { kM4, kAk47, kSniper, kShotgun, kM1911, kMp5, kGunCount };
    struct GunInfo {
        const char* name;
        const char* key;
        const char* owned;
    };
    static const GunInfo kGuns[kGunCount];

    bool owned(Gun g) const;
    eng::SceneObject* picture(Gun g) const;
    eng::SceneObject* getButton(Gun g) const;
    int priceOf(Gun g) const;
    void showGun(Gun g);
    void buy(Gun g);
    void setBadge(const std::string& sprite);
    eng::Routine notEnough();
};

}  // namespace game
