/*
 * Turns differences between one game frame and the next into timers, sounds and view offsets. Each
 * observing step compares the engine with the values stored last time, then stores the new ones;
 * creatures come before the weapon because a shot needs to know whether a body lost hit points.
 * The results leave by two ways: view_ carries the offsets, ages and hidden pieces for drawing the
 * world, and addTo puts glows, tracer and screen effects on a frame already built. A changed scene
 * load count clears the stored state first, so values from two scenes are not compared.
 */
#include "FrameEffects.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Mat4.h"
#include "SoundOutput.h"
#include "eng/Engine.h"
#include "eng/ScreenRect.h"
#include "eng/Text.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/PlayerWeapon.h"
#include "eng/kits/ScorePopup.h"

namespace eng::windowed {
namespace {

using kits::CreatureAI;
using kits::FirstPersonPlayer;
using kits::PlayerWeapon;

// Where each weapon's muzzle is in its model; weapons without one (a knife, a grenade, a
// chainsaw) show no flash.
struct Muzzle {
    const char* model;
    // In the model's own space: addTo applies the mesh's scale, then its rotation, then its
    // position.
    Vec3 at;
};
constexpr Muzzle kMuzzles[] = {
    {"rifle", {0, 0.02f, 0.63f}},    {"pistol", {0, 0.035f, 0.2f}},
    {"revolver", {0, 0.03f, 0.25f}}, {"rocket_launcher", {0, 0.06f, 0.68f}},
    {"shotgun", {0, 0.03f, 0.66f}},  {"thumper", {0, 0.03f, 0.4f}},
    {"weapon", {0, 0, 0.26f}},
};

const Muzzle* muzzleOf(const std::string& model) {
    for (const Muzzle& m : kMuzzles)
        if (model == m.model) return &m;
    return nullptr;
}

// Starts fast and settles: 0.5 gives 0.75, and input outside 0..1 is held at the ends.
float ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1 - (1 - t) * (1 - t);
}

FirstPersonPlayer* playerOf(Engine& engine) {
    SceneObject* o = engine.findWithTag("Player");
    return o ? o->get<FirstPersonPlayer>() : nullptr;
}

// The weapon the player holds: shown, and had.
PlayerWeapon* weaponInHand(const FirstPersonPlayer& player) {
    for (PlayerWeapon* w : PlayerWeapon::weaponsOf(player))
        if (w->live() && w->haveWeapon && w->object().activeInScene()) return w;
    return nullptr;
}

const MeshDraw* weaponMesh(const RenderFrame& frame) {
    for (const MeshDraw& d : frame.meshes)
        if (d.inFront && d.kind == Primitive::Model) return &d;
    return nullptr;
}

MeshDraw glow(Vec3 at, float size, Colour colour, bool inFront) {
    MeshDraw d;
    d.kind = Primitive::Sphere;
    d.position = at;
    d.scale = {size, size, size};
    d.colour = colour;
    d.unlit = true;
    d.inFront = inFront;
    return d;
}

}  // namespace

FrameEffects::FrameEffects(SoundOutput* sound, std::string soundsDir)
    : sound_(sound), soundsDir_(std::move(soundsDir)) {}

// Zero in weaponId_ means no weapon known, and -1 in deadFor_ and dialogFor_ means not started,
// which differs from 0, the first frame. The clips in missing_ stay, since a scene change doesn't
// bring a file back.
void FrameEffects::reset() {
    view_ = {};
    weaponId_ = 0;
    shots_ = 0;
    reloading_ = false;
    flash_ = kick_ = switch_ = reloadFor_ = hitMarker_ = 0;
    weaponModel_.clear();
    previousModel_.clear();
    sparkShown_ = false;
    creatureHp_.clear();
    havePlayer_ = false;
    hurt_ = hurtStrength_ = 0;
    deadFor_ = dialogFor_ = -1;
    panelWas_ = 0;
    hudShown_.clear();
    withDialog_.clear();
    // Makes the next observeHud only record the latest popup, so one from before the reset doesn't
    // chime.
    popupsKnown_ = false;
    fade_ = 0;
}

void FrameEffects::play(Engine& engine, const char* name, int channel) {
    if (!sound_) return;
    // The catalogue's file wins; without one, "click" becomes "click.wav".
    const AudioClip* known = engine.audio().clip(name);
    const std::string clip =
        known && !known->file.empty() ? known->file : std::string(name) + ".wav";
    // A clip that failed to load is not tried again, which spares a disk access on each shot.
    if (missing_.count(clip)) return;
    if (!sound_->has(clip)) {
        std::string error;
        if (!sound_->load(clip, (std::filesystem::path(soundsDir_) / clip).string(), error)) {
            missing_.insert(clip);
            return;
        }
    }
    sound_->play(channel, clip);
}

void FrameEffects::observe(Engine& engine, double seconds) {
    // A negative time counts as zero, so no effect runs backwards.
    const float dt = static_cast<float>(std::max(0.0, seconds));
    if (engine.sceneLoadCount() != sceneLoads_) {
        reset();
        sceneLoads_ = engine.sceneLoadCount();
    }
    const bool hit = observeCreatures(engine, dt);
    observeWeapon(engine, dt, hit);
    observePlayer(engine, dt);
    observeHud(engine, dt);
}

bool FrameEffects::observeCreatures(Engine& engine, float dt) {
    bool hit = false;
    // These maps are rebuilt from the objects present now and replace the old ones at the end, so
    // removed objects drop out by themselves.
    std::map<uint32_t, int> seen;
    std::map<uint32_t, float> dead, texts;
    for (const auto& o : engine.scene().objects()) {
        if (const Text* t = o->get<Text>(); t && !o->get<ScreenRect>()) {
            auto it = view_.textSeconds.find(o->id());
            texts[o->id()] = it == view_.textSeconds.end() ? 0 : it->second + dt;
        }
        const CreatureAI* c = o->get<CreatureAI>();
        if (!c) continue;
        // A creature seen for the first time has no earlier hit points and can't count as hit. A
        // loss from whatever cause does count; observeWeapon uses it only when a shot was fired in
        // the same frame.
        auto was = creatureHp_.find(o->id());
        if (was != creatureHp_.end() && c->hitPoints < was->second) {
            hit = true;
            // The spark goes where the view's ray passes the body.
            spark_ = o->position() + Vec3{0, 0.8f * o->localScale().y, 0};
        }
        seen[o->id()] = c->hitPoints;
        if (!c->dead()) continue;
        // The first dead frame starts at 0 and plays the sound, later ones add time. A creature
        // alive again leaves the map, so another death starts over.
        auto it = view_.deadSeconds.find(o->id());
        if (it == view_.deadSeconds.end()) {
            dead[o->id()] = 0;
            play(engine, "creature_death", kDeath);
        } else {
            dead[o->id()] = it->second + dt;
        }
    }
    creatureHp_ = std::move(seen);
    view_.deadSeconds = std::move(dead);
    view_.textSeconds = std::move(texts);
    return hit;
}

void FrameEffects::observeWeapon(Engine& engine, float dt, bool creatureHit) {
    // Timers run down before new events are noticed, so a shot in this frame keeps its full flash
    // for addTo.
    flash_ = std::max(0.0f, flash_ - dt);
    kick_ = std::max(0.0f, kick_ - dt);
    switch_ = std::max(0.0f, switch_ - dt);
    hitMarker_ = std::max(0.0f, hitMarker_ - dt);
    FirstPersonPlayer* player = playerOf(engine);
    PlayerWeapon* weapon = player ? weaponInHand(*player) : nullptr;
    if (!weapon) {
        // Forgetting the id means the next weapon appears without the lower-and-raise.
        weaponId_ = 0;
        view_.weaponOffset = {};
        view_.weaponPitch = 0;
        return;
    }
    const uint32_t id = weapon->object().id();
    const std::string model = SceneAdapter::viewModelOf(weapon->object());
    if (id != weaponId_) {
        // A new weapon in hand: the old one goes down and the new one comes up.
        if (weaponId_ != 0) {
            switch_ = kSwitchSeconds;
            // weaponModel_ still names the old weapon here; it is overwritten only after this
            // block.
            previousModel_ = weaponModel_;
            play(engine, "click", kUi);
        }
        weaponId_ = id;
        // Takes over the new weapon's own count, so shots it fired earlier don't flash or sound
        // now.
        shots_ = weapon->shotsFired();
        reloading_ = weapon->reloading();
    }
    weaponModel_ = model;
    // Several shots within one frame give a single flash and sound.
    if (weapon->shotsFired() > shots_) {
        flash_ = kFlashSeconds;
        kick_ = kKickSeconds;
        play(engine, "gunshot", kShot);
        if (creatureHit) {
            hitMarker_ = kHitSeconds;
            sparkShown_ = true;
            play(engine, "creature_hit", kHit);
        } else {
            // After a miss the tracer goes back to its fixed length and no spark is drawn.
            sparkShown_ = false;
        }
    }
    shots_ = weapon->shotsFired();
    if (weapon->reloading() && !reloading_) {
        reloadFor_ = 0;
        // The lower limit keeps the division for the dip away from zero.
        reloadTime_ = std::max(0.1f, weapon->reloadTime);
        play(engine, "reload", kReload);
    }
    reloading_ = weapon->reloading();
    reloadFor_ = reloading_ ? reloadFor_ + dt : 0;

    // Kick pushes the weapon back and tips the muzzle up, settling; a reload dips it out of
    // view and back over the reload time; a switch lowers the old one and raises the new.
    float k = kick_ / kKickSeconds;
    // Half a sine wave: a reload of 2 seconds is lowest after 1 and level again at 2. The clamp
    // keeps it level if the reload runs on longer.
    float dip = reloading_ ? std::sin(kPi * std::clamp(reloadFor_ / reloadTime_, 0.0f, 1.0f)) : 0;
    float s = switch_ / kSwitchSeconds;  // 1 at the switch, 0 when done
    // Goes 0, 1, 0 over the switch: after 0.1 of the 0.4 seconds s is 0.75 and lowered 0.5, and
    // after 0.2 seconds lowered is 1.
    float lowered = s > 0.5f ? 2 * (1 - s) : 2 * s;
    view_.weaponOffset = {0, 0.012f * k - 0.2f * dip - 0.28f * lowered, -0.06f * k};
    view_.weaponPitch = 7 * k - 35 * dip - 40 * lowered;
    // The old model is named for the first half only, so the swap falls at the lowest point.
    view_.weaponModel = s > 0.5f && !previousModel_.empty() ? previousModel_ : std::string();
}

void FrameEffects::observePlayer(Engine& engine, float dt) {
    hurt_ = std::max(0.0f, hurt_ - dt);
    FirstPersonPlayer* player = playerOf(engine);
    if (!player) {
        havePlayer_ = false;
        view_.viewDrop = view_.viewRoll = 0;
        view_.panelFade = 1;
        return;
    }
    // On the first frame with a player there is nothing to compare with, so the hit points are
    // only recorded.
    if (havePlayer_ && player->hitPoints < playerHp_) {
        const int damage = playerHp_ - player->hitPoints;
        hurt_ = kHurtSeconds;
        // A loss of 10 gives 0.7; from 22 upwards the strength is at its full 1.
        hurtStrength_ = std::clamp(0.45f + static_cast<float>(damage) / 40.0f, 0.0f, 1.0f);
        play(engine, "creature_growl", kBite);
        // From the nearest creature that is biting, in the view's own directions.
        const SceneObject* from = nullptr;
        float best = 1e9f;
        const Vec3 here = player->object().position();
        for (const auto& o : engine.scene().objects()) {
            const CreatureAI* c = o->get<CreatureAI>();
            if (!c || c->dead() || c->state() != CreatureAI::State::Attack) continue;
            float d = distance(o->position(), here);
            if (d < best) {
                best = d;
                from = o.get();
            }
        }
        hurtFromSide_ = from != nullptr;
        if (from) {
            // Only the yaw is used, so looking up or down doesn't shift the side. The angle is 0
            // along the local +z and 90 along +x: a local offset of (1, 0, 1) gives 45.
            Quat yaw = Quat::fromYawPitchRoll(player->yaw(), 0);
            Vec3 local = yaw.inverse().rotate(from->position() - here);
            hurtFromDeg_ = std::atan2(local.x, local.z) * kRadToDeg;
        }
    }
    havePlayer_ = true;
    playerHp_ = player->hitPoints;

    if (player->dead()) {
        deadFor_ = deadFor_ < 0 ? 0 : deadFor_ + dt;
        // Halfway through the 0.8 seconds the ease gives 0.75, so the view has dropped 0.825 and
        // rolled 16.5 degrees.
        float drop = ease(deadFor_ / kDropSeconds);
        view_.viewDrop = -1.1f * drop;
        view_.viewRoll = 22 * drop;
        // Starts at the first frame a panel is shown to a dead player, not at the death, so the
        // panel fades in from 0 whenever it comes; 0.3 seconds later it is at 0.5.
        if (SceneAdapter::shownPanel(engine)) dialogFor_ = dialogFor_ < 0 ? 0 : dialogFor_ + dt;
        view_.panelFade =
            dialogFor_ < 0 ? 1 : std::clamp(dialogFor_ / kDialogFadeSeconds, 0.0f, 1.0f);
    } else {
        deadFor_ = dialogFor_ = -1;
        view_.viewDrop = view_.viewRoll = 0;
        view_.panelFade = 1;
    }
    fade_ = player->fade();
}

void FrameEffects::observeHud(Engine& engine, float) {
    // HUD pieces (with a rectangle, not on a panel) on screen now.
    std::set<uint32_t> shown;
    for (const auto& o : engine.scene().objects())
        if (o->activeInScene() && o->get<ScreenRect>() && !SceneAdapter::onPanel(*o))
            shown.insert(o->id());
    const SceneObject* panel = SceneAdapter::shownPanel(engine);
    // Zero stands for no panel.
    const uint32_t panelId = panel ? panel->id() : 0;
    // What the game brought up in the same frame as a dialog belongs to that dialog.
    if (panelId != 0 && panelId != panelWas_)
        for (uint32_t id : shown)
            if (!hudShown_.count(id)) withDialog_[id] = panelId;
    view_.hiddenWidgets.clear();
    for (auto it = withDialog_.begin(); it != withDialog_.end();) {
        // A piece the game has taken down is forgotten, so if it comes up again on its own it is
        // no longer tied to the dialog.
        if (!shown.count(it->first)) {
            it = withDialog_.erase(it);
            continue;
        }
        // Still active in the scene, but its dialog is not the one shown. The entry stays, so the
        // piece returns if that dialog does.
        if (it->second != panelId) view_.hiddenWidgets.insert(it->first);
        ++it;
    }
    // Replaced only now, because the search for new pieces above needs last frame's set.
    hudShown_ = std::move(shown);
    panelWas_ = panelId;

    // A new score popup chimes.
    const auto& popups = kits::scorePopups();
    // The newest popup is known by its game time, so popups sharing one time chime once. A list
    // that empties changes this to -1, which the check for empty below keeps silent.
    const double last = popups.empty() ? -1 : popups.back().gameTime;
    if (popupsKnown_ && last != lastPopupTime_ && !popups.empty()) play(engine, "coin", kUi);
    lastPopupTime_ = last;
    popupsKnown_ = true;
}

void FrameEffects::addTo(RenderFrame& frame) const {
    const CameraView& cam = frame.camera;
    if (const MeshDraw* weapon = weaponMesh(frame); weapon && flash_ > 0) {
        if (const Muzzle* m = muzzleOf(weapon->model)) {
            // Worked out before the first push_back, which may move the mesh storage and leave the
            // weapon pointer dangling.
            Vec3 at = weapon->position + weapon->rotation.rotate(Vec3{m->at.x * weapon->scale.x,
                                                                      m->at.y * weapon->scale.y,
                                                                      m->at.z * weapon->scale.z});
            frame.meshes.push_back(glow(at, 0.05f, {1, 0.95f, 0.6f, 1}, true));
            frame.meshes.push_back(glow(at, 0.1f, {1, 0.62f, 0.15f, 0.6f}, true));
            // A short streak from the muzzle along the aim, to the body it hit or off afar.
            Vec3 forward = cam.rotation.forward();
            float length = 18;
            // The distance to the hit body measured along the aim, kept within 1 to 60 so the
            // streak neither vanishes nor turns negative.
            if (sparkShown_) length = std::clamp(dot(spark_ - at, forward), 1.0f, 60.0f);
            MeshDraw tracer;
            tracer.kind = Primitive::Box;
            tracer.unlit = true;
            tracer.rotation = Quat::lookRotation(forward);
            // The position is the middle of the streak: with length 18 it lies 9.5 ahead, leaving
            // a gap of 0.5 at the muzzle.
            tracer.position = at + forward * (0.5f + length * 0.5f);
            tracer.scale = {0.025f, 0.025f, length};
            tracer.colour = {1, 0.88f, 0.5f, 0.8f};
            frame.meshes.push_back(tracer);
        }
    }
    // The spark lasts for the first 0.1 of the hit marker's 0.25 seconds.
    if (sparkShown_ && hitMarker_ > kHitSeconds - 0.1f) {
        Vec3 forward = cam.rotation.forward();
        // The body's point is moved onto the view's centre ray at the same depth, at least 0.5
        // ahead of the camera, so the spark appears where the player aims.
        Vec3 onRay = cam.position + forward * std::max(0.5f, dot(spark_ - cam.position, forward));
        frame.meshes.push_back(glow(onRay, 0.25f, {1, 0.9f, 0.45f, 1}, false));
    }
    frame.effects.hitMarker = hitMarker_ / kHitSeconds;
    // Fades in a straight line: strength 0.7 with 0.3 of the 0.6 seconds left gives 0.35.
    frame.effects.hurt = hurt_ > 0 ? hurtStrength_ * (hurt_ / kHurtSeconds) : 0;
    frame.effects.hurtFromSide = hurtFromSide_;
    frame.effects.hurtFromDeg = hurtFromDeg_;
    frame.effects.fade = fade_;
}

}  // namespace eng::windowed
