#pragma once
// The weapon HUD, rebuilt late in each frame from the weapon publishers' statics: the icon of
// the weapon in hand, its counter ("spare/magazine"; hidden for melee weapons, the grenade
// on a counter of its own) and the pick-up button while the use ray rests on something
// usable. A missing object or text is skipped.
#include "eng/Component.h"
#include "eng/Text.h"

namespace game {

class WeaponIconsManager : public eng::Component {
public:
    eng::Text* pickup_text = nullptr;
    eng::SceneObject* pickUp = nullptr;
    eng::Text* bullet_counter = nullptr;
    eng::Text* grenade_bullet_counter = nullptr;
    eng::SceneObject* bullet_counterGame = nullptr;
    eng::SceneObject* AK47Image = nullptr;
    eng::SceneObject* m191 = nullptr;
    eng::SceneObject* MP5Image = nullptr;
    eng::SceneObject* ShotgunImage = nullptr;
    eng::SceneObject* m4 = nullptr;
    eng::SceneObject* SniperImage = nullptr;
    eng::SceneObject* Knife = nullptr;
    eng::SceneObject* KatanaImage = nullptr;
    eng::SceneObject* GrenadeImage = nullptr;

    void onStarted() override;
    void onLateFrame() override;
};

}  // namespace game
