#include "Autoplay.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>

#include "eng/Button.h"
#include "eng/Collider.h"
#include "eng/Engine.h"
#include "eng/JsonFloat.h"
#include "eng/Physics.h"
#include "eng/kits/AmmoSupply.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/PlayerWeapon.h"
#include "foundation/PrefKeys.h"
#include "levels/KitAdditions.h"

namespace app {

namespace {
// Where the bot aims on a creature: the centre of its collider.
eng::Vec3 aimPoint(const eng::kits::CreatureAI& c) {
    const eng::SceneObject& o = c.object();
    auto* collider = o.get<eng::Collider>();
    return o.position() + (collider ? o.rotation().rotate(collider->center) : eng::Vec3{});
}

// The living creature a ray hit belongs to, or nullptr.
const eng::kits::CreatureAI* creatureOf(const eng::SceneObject* hit) {
    for (; hit; hit = hit->parent())
        if (auto* c = hit->get<eng::kits::CreatureAI>()) return c->dead() ? nullptr : c;
    return nullptr;
}

// The owned gun that deals most damage a second; melee, thrown and launched weapons are left
// out (close reach, few rounds, blasts).
eng::kits::PlayerWeapon* bestGun(const std::vector<eng::kits::PlayerWeapon*>& weapons) {
    eng::kits::PlayerWeapon* best = nullptr;
    for (auto* w : weapons)
        if (w->haveWeapon && w->weaponKind() == eng::kits::PlayerWeapon::Kind::Hitscan &&
            (!best || w->damage * w->fireRate > best->damage * best->fireRate))
            best = w;
    return best;
}

void aimAt(eng::kits::FirstPersonPlayer& player, eng::Vec3 point) {
    eng::Vec3 dir = point - player.viewOrigin();
    float yaw = std::atan2(dir.x, dir.z) * eng::kRadToDeg;
    float pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, dir.normalized().y))) * eng::kRadToDeg;
    player.setView(yaw, pitch);
}

bool dialogUp(eng::Engine& e, const char* name) {
    eng::SceneObject* o = e.scene().findAny(name);
    return o && o->activeInScene();
}
}  // namespace

Autoplay::Autoplay(eng::Engine& engine, int levels)
    : engine_(engine), levels_(levels), startedAt_(std::chrono::steady_clock::now()) {}

void Autoplay::duringFrame() {
    if (finished_) return;
    ++frames_;
    // Keys are pressed for one frame, as a player taps them.
    for (eng::Key k : keysDown_)
        engine_.input().setKey(k, false);
    keysDown_.clear();
    // Each load of the scene is a fresh attempt at the level. A restart pressed waits for it
    // (Dry's failed dialog may show once more meanwhile).
    if (engine_.sceneLoadCount() != attemptLoad_) {
        attemptLoad_ = engine_.sceneLoadCount();
        attemptFailed_ = restartPending_ = false;
    }
    if (restartPending_) {
        releaseInput();
        return;
    }
    // A death is a failure: mostly the failed dialog shows, but a player dying in the level's
    // first seconds (before the game mirrors his hit points) sees the level load again at once.
    bool overUp = dialogUp(engine_, "Dialog_Over");
    if (!attemptFailed_ && (overUp || playerDead())) {
        attemptFailed_ = true;
        ++failures_;
        releaseInput();
        if (++failuresInRow_ >= kFailuresInRow) {
            std::cerr << "autoplay: gave up on level " << cleared_ + 1 << " after "
                      << failuresInRow_ << " failures in a row\n";
            gaveUp_ = true;
            finished_ = true;
            return;
        }
    }
    if (overUp) {
        releaseInput();
        // The failed dialog's own RESTART: a fresh player on the same level.
        eng::SceneObject* restart =
            engine_.scene().findAny("Dialog_Over")->findChild("Restrat_levelMode");
        if (auto* button = restart ? restart->get<eng::Button>() : nullptr) {
            restartPending_ = true;
            button->click();
        }
        return;
    }
    bool clearedUp = dialogUp(engine_, "Dialog_Cleared");
    if (clearedUp && !clearedShown_) {
        ++cleared_;
        failuresInRow_ = 0;
        std::cerr << "autoplay: level " << cleared_ << " cleared at frame " << frames_ << '\n';
        if (cleared_ >= levels_) {
            finished_ = true;
            releaseInput();
            return;
        }
    }
    clearedShown_ = clearedUp;
    if (clearedUp) {
        releaseInput();
        if (eng::SceneObject* next = engine_.find("Next_LevelMode"))
            if (auto* b = next->get<eng::Button>()) b->click();
        return;
    }
    play();
}

bool Autoplay::playerDead() const {
    eng::SceneObject* o = engine_.find("Player");
    auto* player = o ? o->get<eng::kits::FirstPersonPlayer>() : nullptr;
    return player && player->dead();
}

void Autoplay::afterFrame() {
    int now = game::CreatureAI::death_counter;
    // The counter is reset on next level and restart; count only what was added.
    kills_ += now >= lastKillCounter_ ? now - lastKillCounter_ : now;
    lastKillCounter_ = now;
}

void Autoplay::play() {
    eng::SceneObject* playerObject = engine_.find("Player");
    auto* player = playerObject ? playerObject->get<eng::kits::FirstPersonPlayer>() : nullptr;
    eng::PhysicsSystem* physics = eng::PhysicsSystem::find(engine_);
    if (!player || player->dead()) {
        releaseInput();
        return;
    }
    eng::Vec3 eye = player->viewOrigin();
    // The living creatures, nearest first. The first ray that rests on a creature finds the one
    // in sight (in a crowd another may stand before the one aimed at): a crowd costs a ray or
    // two a frame, not one per creature.
    candidates_.clear();
    for (const eng::kits::CreatureAI* c : eng::kits::CreatureAI::all()) {
        const eng::SceneObject& o = c->object();
        if (c->dead() || !c->live() || o.destroyPending() || !o.activeInScene()) continue;
        candidates_.push_back({eng::distance(eye, aimPoint(*c)), c});
    }
    std::stable_sort(
        candidates_.begin(), candidates_.end(),
        [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    const eng::kits::CreatureAI* nearest =
        candidates_.empty() ? nullptr : candidates_.front().creature;
    const eng::kits::CreatureAI* seen = nullptr;
    for (size_t i = 0; physics && !seen && i < candidates_.size(); ++i) {
        const Candidate& c = candidates_[i];
        auto hit = physics->raycast(eye, (aimPoint(*c.creature) - eye).normalized(), c.distance + 1,
                                    eng::kDefaultRayLayers, false, playerObject);
        seen = hit ? creatureOf(hit->object) : nullptr;
    }
    auto weapons = eng::kits::PlayerWeapon::weaponsOf(*player);
    eng::kits::PlayerWeapon* inHand = nullptr;
    for (auto* w : weapons)
        if (w->live()) inHand = w;
    eng::kits::PlayerWeapon* best = bestGun(weapons);
    if (best && best != inHand && best->slot >= 1 && best->slot <= 9)
        press(static_cast<eng::Key>(static_cast<int>(eng::Key::Digit1) + best->slot - 1));
    // The best gun out of rounds: off to the ammunition box, which refills the weapon in hand.
    if (best && best == inHand && best->cartridges + best->ammoCount == 0 && fetchAmmo(*player))
        return;
    bool reloading = inHand && inHand->reloading();
    const eng::kits::CreatureAI* goal = seen ? seen : nearest;
    float yaw = player->yaw();
    if (goal) {
        aimAt(*player, aimPoint(*goal));
        yaw = player->yaw();
    }
    // Out of sight: walk toward the nearest. Otherwise stand and shoot, stepping back from
    // creatures that come close (further while the weapon reloads): they are slower than the
    // player, so a step back keeps their bites away.
    eng::Vec3 away = keepAway(*player, reloading ? kReloadDistance : kKeepDistance);
    float forward = goal && !seen ? 1.0f : 0.0f, right = 0.0f;
    if (away.length() > 0) {
        eng::Quat heading = eng::Quat::fromYawPitchRoll(yaw, 0);
        forward = eng::dot(away, heading.forward());
        right = eng::dot(away, heading.right());
    }
    engine_.input().setAxisOverride("Vertical", forward);
    engine_.input().setAxisOverride("Horizontal", right);
    for (auto* w : weapons) {
        w->setTriggerHeld(seen != nullptr);
        if (w->live() && w->cartridges == 0 && !w->reloading()) w->reload();
    }
}

bool Autoplay::fetchAmmo(eng::kits::FirstPersonPlayer& player) {
    // The nearest box; none in the level leaves the bot where it is.
    const eng::SceneObject* box = nullptr;
    const eng::Vec3 at = player.object().position();
    float boxDist = std::numeric_limits<float>::max();
    for (auto& o : engine_.scene().objects()) {
        auto* supply = o->get<eng::kits::AmmoSupply>();
        if (!supply || !supply->live() || o->destroyPending()) continue;
        eng::Vec3 off = o->position() - at;
        off.y = 0;
        if (off.length() < boxDist) {
            boxDist = off.length();
            box = o.get();
        }
    }
    if (!box) return false;
    for (auto* w : eng::kits::PlayerWeapon::weaponsOf(player))
        w->setTriggerHeld(false);
    aimAt(player, box->position());
    // Close enough for the use ray (3 m from the eyes): stand, and use the box once the ray
    // rests on it; a creature in between keeps it from working until it moves.
    const bool near = boxDist < 1.5f;
    engine_.input().setAxisOverride("Vertical", near ? 0.0f : 1.0f);
    engine_.input().setAxisOverride("Horizontal", 0.0f);
    if (near && player.useTarget() == box) press(eng::Key::E);
    return true;
}

void Autoplay::press(eng::Key key) {
    engine_.input().setKey(key, true);
    keysDown_.push_back(key);
}

eng::Vec3 Autoplay::keepAway(const eng::kits::FirstPersonPlayer& player, float distance) const {
    // Each creature within the distance pushes the player straight away from it, the closer
    // the harder; the sum is the way out of a crowd.
    const eng::Vec3 at = player.object().position();
    eng::Vec3 push, nearestAway;
    float nearest = distance;
    for (const eng::kits::CreatureAI* c : eng::kits::CreatureAI::all()) {
        const eng::SceneObject& o = c->object();
        if (c->dead() || !c->live() || o.destroyPending() || !o.activeInScene()) continue;
        eng::Vec3 off = at - o.position();
        off.y = 0;
        float d = off.length();
        if (d >= distance) continue;
        // Standing on the player: any way out will do, the same one every time.
        eng::Vec3 dir = d > 1e-4f ? off / d : eng::Vec3{1, 0, 0};
        push += dir * ((distance - d) / distance);
        if (d < nearest) {
            nearest = d;
            nearestAway = dir;
        }
    }
    // Surrounded evenly, the pushes cancel: step sideways past the nearest instead.
    if (push.length() < 0.05f && nearest < distance) push = eng::cross({0, 1, 0}, nearestAway);
    return push.length() > 0 ? push.normalized() : eng::Vec3{};
}

void Autoplay::releaseInput() {
    engine_.input().setAxisOverride("Vertical", 0.0f);
    engine_.input().setAxisOverride("Horizontal", 0.0f);
    if (eng::SceneObject* o = engine_.find("Player"))
        if (auto* player = o->get<eng::kits::FirstPersonPlayer>())
            for (auto* w : eng::kits::PlayerWeapon::weaponsOf(*player))
                w->setTriggerHeld(false);
}

std::string Autoplay::summaryLine() const {
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
    nlohmann::ordered_json j;
    j["levels_cleared"] = cleared_;
    j["kills"] = kills_;
    j["coins"] = engine_.store().getInt(game::keys::coins);
    j["failures"] = failures_;
    j["gave_up"] = gaveUp_;
    j["frames"] = frames_;
    j["game_seconds"] = engine_.time().gameTime();
    j["wall_seconds"] = std::round(wall * 1000) / 1000;
    return j.dump();
}

}  // namespace app
