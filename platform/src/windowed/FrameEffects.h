#pragma once
// What the window shows and plays in answer to what the game did, frame by frame: the shot's
// flash, tracer, kick and sound, the hit marker, the reload's dip, the lower-and-raise of a
// weapon switch, a bite's red edge, a death's drop and fade, creatures falling as they die,
// floating numbers rising where they belong, a chime for a score popup. It only watches the scene
// and never changes it, so the game runs the same with or without a window.
#include <map>
#include <set>
#include <string>

#include "RenderFrame.h"
#include "SceneAdapter.h"

namespace eng {
class Engine;
}

namespace eng::windowed {

class SoundOutput;

class FrameEffects {
public:
    // Seconds the effects last.
    static constexpr float kFlashSeconds = 0.06f, kKickSeconds = 0.16f, kHitSeconds = 0.25f,
                           kSwitchSeconds = 0.4f, kHurtSeconds = 0.6f, kDropSeconds = 0.8f,
                           kDialogFadeSeconds = 0.6f;

    // `sound` may be nullptr (a run without sound); clips load from `soundsDir` as needed.
    FrameEffects(SoundOutput* sound, std::string soundsDir);

    // After each of the game's frames: notices what changed since the last one and moves the
    // effects on by `seconds`.
    void observe(Engine& engine, double seconds);
    // A new scene: nothing carries over (observe notices a scene change itself).
    void reset();
    // The adapter draws the world with this.
    const ViewState& view() const { return view_; }
    // Adds the flash, tracer, sparks and screen effects to a frame built with view().
    void addTo(RenderFrame& frame) const;
    // A sound of the window's own, by the catalogue's clip name ("click").
    void play(Engine& engine, const char* clip, int channel);

    // The window's own sound sources, kept apart from the scene's.
    enum Channel { kShot = -1, kReload = -2, kHit = -3, kBite = -4, kDeath = -5, kUi = -6 };

private:
    void observeWeapon(Engine& engine, float dt, bool creatureHit);
    bool observeCreatures(Engine& engine, float dt);
    void observePlayer(Engine& engine, float dt);
    void observeHud(Engine& engine, float dt);

    SoundOutput* sound_;
    std::string soundsDir_;
    std::set<std::string> missing_;
    ViewState view_;

    // The weapon in hand.
    uint32_t weaponId_ = 0;
    uint64_t shots_ = 0;
    bool reloading_ = false;
    float flash_ = 0, kick_ = 0, switch_ = 0, reloadFor_ = 0, reloadTime_ = 1, hitMarker_ = 0;
    std::string weaponModel_, previousModel_;
    bool sparkShown_ = false;
    Vec3 spark_;

    // Creatures by object id: hit points last frame.
    std::map<uint32_t, int> creatureHp_;

    // The player.
    bool havePlayer_ = false;
    int playerHp_ = 0;
    float hurt_ = 0, hurtStrength_ = 0, deadFor_ = -1, dialogFor_ = -1;
    bool hurtFromSide_ = false;
    float hurtFromDeg_ = 0, fade_ = 0;

    // HUD pieces that came up with a dialog go when it goes: by object id, the dialog's.
    uint32_t panelWas_ = 0;
    std::set<uint32_t> hudShown_;
    std::map<uint32_t, uint32_t> withDialog_;

    bool popupsKnown_ = false;
    double lastPopupTime_ = -1;
    uint64_t sceneLoads_ = ~uint64_t{0};
};

}  // namespace eng::windowed
