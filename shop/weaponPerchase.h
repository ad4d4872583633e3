#pragma once
// A picker over six weapons (AK-47, M4, sniper, bow, pistol, katana) with no purchase: a pick
// stores its index under "count", and every frame the panel redraws from that key.
#include "eng/Color.h"
#include "eng/Component.h"

namespace eng {
class Image;
class SceneObject;
}  // namespace eng

namespace game {

class weaponPerchase : public eng::Component {
public:
    eng::Color highlighted;
    eng::Color normal;
    // Display objects; the scene names them as the pick handlers are named.
    eng::SceneObject* akObject = nullptr;
    eng::SceneObject* m6Object = nullptr;
    eng::SceneObject* mp5Object = nullptr;  // takes no part in the picker
    eng::SceneObject* bowObject = nullptr;
    eng::SceneObject* sniperObject = nullptr;
    eng::SceneObject* pistolObject = nullptr;
    eng::SceneObject* KatanaObject = nullptr;
    eng::Image* ak47 = nullptr;
    eng::Image* m66 = nullptr;
    eng::Image* mp55 = nullptr;  // takes no part in the picker
    eng::Image* bow5 = nullptr;
    eng::Image* sniper5 = nullptr;
    eng::Image* pistaol5 = nullptr;
    eng::Image* katana5 = nullptr;
    int coun = 0;
    eng::Image* buttony = nullptr;  // the panel's own image, taken at start

    void onStarted() override;
    void onFrame() override;

    // Pick handlers, bound as "ak", "m6", "sniper", "bow", "pistol", "Katana".
    void ak() { pick(0); }
    void m6() { pick(1); }
    void sniper() { pick(2); }
    void bow() { pick(3); }
    void pistol() { pick(4); }
    void Katana() { pick(5); }

private:
    static constexpr int kWeapons = 6;
    eng::SceneObject* objectAt(int index) const;
    eng::Image* tileAt(int index) const;
    void showOnly(int index);
    void pick(int index);
};

}  // namespace game
