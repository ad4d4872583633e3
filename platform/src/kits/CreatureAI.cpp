#include "eng/kits/CreatureAI.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "eng/Collider.h"
#include "eng/Engine.h"
#include "eng/Scene.h"
#include "eng/SceneObject.h"
#include "eng/Text.h"
#include "eng/kits/KitHooks.h"

namespace eng::kits {

namespace {
constexpr float kWanderShare = 0.3f;      // of the chase speed
constexpr float kWanderTurnSeconds = 3;   // a new heading this often
constexpr float kCombatTextHeight = 2;    // metres above the creature
constexpr double kCombatTextSeconds = 1;  // how long a number stays
constexpr float kDeathWaitSeconds = 2;
constexpr float kPersonalSpace = 1.2f;  // metres kept between two living creatures
constexpr float kPartingRate = 6;       // share of the overlap undone per second

// The creatures of the running scene in scene order, and the player they go for, gathered
// once a frame rather than by every creature over every object. Within a frame objects only
// join a scene, at its end; they leave at the frame's end, and a creature that goes empties
// the list.
struct Flock {
    const Scene* scene = nullptr;
    uint64_t frame = 0;
    size_t scanned = 0;  // objects of the scene looked at so far
    std::vector<const CreatureAI*> creatures;
    bool playerLooked = false;
    SceneObject* player = nullptr;
};
Flock gFlock;

Flock& flockOf(Engine& engine) {
    const Scene& scene = engine.scene();
    const uint64_t frame = engine.time().frameCount();
    if (gFlock.scene != &scene || gFlock.frame != frame) gFlock = {&scene, frame, 0, {}};
    return gFlock;
}

const std::vector<const CreatureAI*>& creaturesOf(Engine& engine) {
    Flock& flock = flockOf(engine);
    const auto& objects = flock.scene->objects();
    for (; flock.scanned < objects.size(); ++flock.scanned)
        if (const auto* c = objects[flock.scanned]->get<CreatureAI>()) flock.creatures.push_back(c);
    return flock.creatures;
}

// The first active object tagged "Player", looked up again only when the one found earlier
// in the frame no longer answers to that.
SceneObject* playerOf(Engine& engine) {
    Flock& flock = flockOf(engine);
    SceneObject* p = flock.player;
    if (!flock.playerLooked ||
        (p && (p->tag() != "Player" || p->destroyPending() || !p->activeInScene()))) {
        flock.player = engine.findWithTag("Player");
        flock.playerLooked = true;
    }
    return flock.player;
}
}  // namespace

void CreatureAI::onDestroyed() {
    gFlock = {};
}

SceneObject* CreatureAI::target() const {
    SceneObject* player = playerOf(engine());
    if (!player || distance(player->position(), object().position()) > sightRange) return nullptr;
    return player;
}

void CreatureAI::onStarted() {
    wanderHeading_ = object().rotation().yaw();
    wanderTurnLeft_ = kWanderTurnSeconds;
    fillHealthBar();
}

void CreatureAI::fillHealthBar() {
    if (healthBar && maxHitPoints > 0)
        healthBar->fillAmount = std::clamp(float(hitPoints) / float(maxHitPoints), 0.0f, 1.0f);
}

void CreatureAI::onFrame() {
    if (dead()) return;
    if (hitPoints <= 0) {  // set to 0 by other code
        takeDamage(0);
        return;
    }
    const float dt = engine().time().frameTime();
    if (dt <= 0) return;
    cooldownLeft_ = std::max(0.0f, cooldownLeft_ - dt);
    act(dt);
    keepApart(dt);
}

void CreatureAI::act(float dt) {
    SceneObject* t = target();
    if (!t) {
        state_ = State::Wander;
        wander(dt);
        return;
    }
    Vec3 to = t->position() - object().position();
    if (!flying) to.y = 0;
    if (to.length() > attackRange) {
        state_ = State::Chase;
        moveToward(t->position(), speed * dt);
        return;
    }
    state_ = State::Attack;
    if (Vec3 flat{to.x, 0, to.z}; flat.length() > 1e-4f)
        object().setRotation(Quat::lookRotation(flat));
    if (cooldownLeft_ <= 1e-5f) {
        cooldownLeft_ = attackCooldown;
        if (DamageReceiver* r = findDamageReceiver(*t))
            r->receiveDamage(attackDamage, &object(), true);
    }
}

void CreatureAI::moveToward(const Vec3& point, float step) {
    Vec3 to = point - object().position();
    if (!flying) to.y = 0;  // ground creatures stay on the ground they stand on
    float len = to.length();
    if (len < 1e-5f) return;
    Vec3 dir = to / len;
    object().translate(dir * std::min(step, len));
    if (Vec3 flat{dir.x, 0, dir.z}; flat.length() > 1e-4f)
        object().setRotation(Quat::lookRotation(flat));
}

// Creatures that come out of one spawn point, or close in on the player together, spread
// out instead of standing inside each other.
void CreatureAI::keepApart(float dt) {
    const Vec3 here = object().position();
    Vec3 push;
    for (const CreatureAI* other : creaturesOf(engine())) {
        if (other == this || other->dead() || !other->live()) continue;
        Vec3 away = here - other->object().position();
        if (!flying) away.y = 0;
        float d = away.length();
        if (d >= kPersonalSpace) continue;
        // Two on the very same spot part along headings of their own.
        if (d < 1e-4f)
            away = Quat::fromYawPitchRoll(float((object().id() * 97u) % 360u), 0).forward();
        push += away.normalized() * (kPersonalSpace - d);
    }
    if (push.length() > 0) object().translate(push * std::min(1.0f, kPartingRate * dt));
}

void CreatureAI::wander(float dt) {
    // Headings come from the object's id, not the run's random source, so that wandering
    // creatures do not change the numbers the game draws.
    wanderTurnLeft_ -= dt;
    if (wanderTurnLeft_ <= 0) {
        wanderTurnLeft_ = kWanderTurnSeconds;
        wanderHeading_ = float((object().id() * 137u + uint32_t(wanderHeading_) * 7u) % 360u);
    }
    Vec3 dir = Quat::fromYawPitchRoll(wanderHeading_, 0).forward();
    moveToward(object().position() + dir, speed * kWanderShare * dt);
}

void CreatureAI::takeDamage(int amount) {
    if (dead()) return;
    if (amount > 0) {
        hitPoints -= amount;
        if (showCombatText && combatText) {
            showDamageNumber(amount);
            kitHooks().creatureDamageShown(*this, amount);
        }
    }
    if (hitPoints > 0) {
        fillHealthBar();
        return;
    }
    state_ = State::Dead;
    // The body no longer stops shots or the player while it waits to be removed.
    switchOffColliders(object());
    startRoutine(dying());
}

void CreatureAI::switchOffColliders(SceneObject& o) {
    for (Collider* c : o.getAll<Collider>())
        c->setEnabled(false);
    for (SceneObject* child : o.children())
        switchOffColliders(*child);
}

void CreatureAI::receiveDamage(float amount, SceneObject*, bool) {
    takeDamage(wholeDamage(amount));
}

void CreatureAI::showDamageNumber(int amount) {
    SceneObject* number = engine().instantiate(
        *combatText, object().position() + Vec3{0, kCombatTextHeight, 0}, Quat::identity());
    if (!number) return;
    if (Text* text = number->getInChildren<Text>()) text->text = std::to_string(amount);
    engine().destroy(number, kCombatTextSeconds);
}

Routine CreatureAI::dying() {
    if (healthBar) {
        // A bar on the creature's own object is switched off rather than hiding the creature.
        if (&healthBar->object() == &object())
            healthBar->setEnabled(false);
        else
            healthBar->object().setActive(false);
    }
    kitHooks().creatureDying(*this);
    co_await WaitSeconds{kDeathWaitSeconds};
    engine().destroy(&object());
}

void CreatureAI::dumpState(nlohmann::json& entry) const {
    Component::dumpState(entry);
    entry["hit_points"] = hitPoints;
}

}  // namespace eng::kits
