#pragma once
// The weapon shop carousel that the game menu opens: one weapon at a time out of nine, its
// name, four stat bars, its price with a buy button or the equipped badge; buying for coins,
// the not-enough-coins panel, the reward dialog, and the ways on (menu, level, item shop).
#include <array>
#include <string>
#include <vector>

#include "eng/Component.h"

namespace eng {
class AudioSource;
struct AudioClip;
class Image;
class SceneObject;
class Text;
class UiAnimation;
}  // namespace eng

namespace game {

class weaponSelection : public eng::Component {
public:
    // One weapon of the carousel: the stats are the bar routine's arguments.
    struct Weapon {
        const char* name;
        const char* key;    // nullptr: always owned
        const char* owned;  // the stored string that means owned
        float damage, force, range, fireRate;
    };
    static const std::array<Weapon, 9> kWeapons;

    eng::Text* currnt_coins = nullptr;
    eng::AudioSource* audio_source = nullptr;
    const eng::AudioClip* audioclip = nullptr;
    eng::AudioSource* musicBk = nullptr;
    std::vector<int> NeedScore;
    eng::Text* scoreNeedTxt = nullptr;
    eng::SceneObject* WeaponPaneel = nullptr;
    eng::UiAnimation* Buy_need_btn = nullptr;
    eng::UiAnimation* Equiped_weapon = nullptr;
    std::vector<eng::UiAnimation*> bottm_buttons_Anim;
    eng::UiAnimation* StorePannel_Anim = nullptr;
    eng::UiAnimation* NotEnough_COINS_Paneel = nullptr;
    eng::UiAnimation* title_weapon_Anim = nullptr;
    std::vector<eng::SceneObject*> weapons_objects;
    eng::Text* Weapons_names = nullptr;
    eng::Image* DamageBar = nullptr;
    eng::Image* FirerateBar = nullptr;
    eng::Image* RangeBar = nullptr;
    eng::Image* ForceBar = nullptr;
    int total_weapons = 0;
    bool IsMp5 = false, IsAk47 = false, IsM4 = false, Isshotgun = false, IsSniper = false,
         IsKatana = false, IsBow = false;

    void onStarted() override;

    void Next();
    void Back();
    void BuyWeapon();
    void OK_btn();
    void OpenDialogReward();
    void CloseDialogReward();
    void coins_500_rewards() {}
    void coins_1000_rewards() {}
    void coins_1500_rewards() {}
    void Play_clip();
    void GOTo_MENU();
    void StartGameNow();
    void Lets_play();
    void weaponSpecs(float damage, float Force, float Range, float fireRate);

    int weaponsId() const { return weapons_id; }
    void dumpState(nlohmann::json& entry) const override;

private:
    void show(int index);
    bool owned(int index) const;
    // The price of a weapon, or -1 when the scene gives it none.
    int price(int index) const;
    bool* boughtFlag(int index);
    void loadScene(const std::string& name);

    int weapons_id = 0;
};

}  // namespace game
