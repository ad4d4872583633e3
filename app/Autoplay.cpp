#include "Autoplay.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>

#include "eng/Button.h"
#include "eng/Collider.h"
#include "eng/Engine.h"
#include "eng/JsonFloat.h"
#include "eng/Physics.h"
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
    if (dialogUp(engine_, "Dialog_Over")) {
        ++failures_;
        finished_ = true;
        releaseInput();
        return;
    }
    bool clearedUp = dialogUp(engine_, "Dialog_Cleared");
    if (clearedUp && !clearedShown_) {
        ++cleared_;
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
    const eng::kits::CreatureAI* seen = nullptr;
    const eng::kits::CreatureAI* nearest = nullptr;
    float seenDist = std::numeric_limits<float>::max(), nearestDist = seenDist;
    for (auto& o : engine_.scene().objects()) {
        if (o->destroyPending() || !o->activeInScene()) continue;
        auto* c = o->get<eng::kits::CreatureAI>();
        if (!c || c->dead() || !c->live()) continue;
        float d = eng::distance(eye, aimPoint(*c));
        if (d < nearestDist) {
            nearestDist = d;
            nearest = c;
        }
        if (!physics) continue;
        auto hit = physics->raycast(eye, (aimPoint(*c) - eye).normalized(), d + 1,
                                    eng::kDefaultRayLayers, false, playerObject);
        // In a crowd the ray may rest on another creature first: that one is in sight.
        const eng::kits::CreatureAI* struck = hit ? creatureOf(hit->object) : nullptr;
        if (struck && hit->distance < seenDist) {
            seenDist = hit->distance;
            seen = struck;
        }
    }
    auto weapons = eng::kits::PlayerWeapon::weaponsOf(*player);
    const eng::kits::CreatureAI* goal = seen ? seen : nearest;
    if (goal) {
        eng::Vec3 dir = aimPoint(*goal) - eye;
        float yaw = std::atan2(dir.x, dir.z) * eng::kRadToDeg;
        float pitch =
            std::asin(std::fmax(-1.0f, std::fmin(1.0f, dir.normalized().y))) * eng::kRadToDeg;
        player->setView(yaw, pitch);
    }
    // In sight: stand and shoot. Out of sight: walk toward it.
    engine_.input().setAxisOverride("Vertical", goal && !seen ? 1.0f : 0.0f);
    engine_.input().setAxisOverride("Horizontal", 0.0f);
    for (auto* w : weapons) {
        w->setTriggerHeld(seen != nullptr);
        if (w->live() && w->cartridges == 0 && !w->reloading()) w->reload();
    }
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
    j["frames"] = frames_;
    j["game_seconds"] = engine_.time().gameTime();
    j["wall_seconds"] = std::round(wall * 1000) / 1000;
    return j.dump();
}

}  // namespace app
