/*
 * Drives a soldier who walks a patrol and turns on the player when he comes into sight. onFrame
 * runs the sight test afresh: on success it chases, faces and shoots, otherwise it goes back to
 * the patrol points. Walking is left to the NavAgent beside it; without one he still turns and
 * fires but does not patrol.
 */
#include "eng/kits/SoldierAI.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "eng/Engine.h"
#include "eng/NavAgent.h"
#include "eng/Physics.h"
#include "eng/kits/FirstPersonPlayer.h"

namespace eng::kits {

// `player` may be set even when the answer is false. True also promises a living FirstPersonPlayer
// on it, which onFrame uses unchecked.
bool SoldierAI::seesPlayer(SceneObject*& player) const {
    player = engine().findWithTag("Player");
    auto* fp = player ? player->get<FirstPersonPlayer>() : nullptr;
    if (!fp || fp->dead()) return false;
    const Vec3 eye = object().position() + Vec3{0, eyeHeight, 0};
    const Vec3 to = fp->viewOrigin() - eye;
    if (to.length() > sightRange) return false;
    PhysicsSystem* physics = PhysicsSystem::find(engine());
    if (!physics) return false;
    // Its own body parts are passed; the first thing met must be the player.
    auto hit = physics->raycast(eye, to, sightRange, kDefaultRayLayers, false, &object());
    return hit && hit->object == player;
}

void SoldierAI::face(Vec3 point) {
    Vec3 d = point - object().position();
    d.y = 0;
    // A point straight above or below gives no heading, so the old rotation stays.
    if (d.length() > 1e-3f) object().setRotation(Quat::lookRotation(d));
}

void SoldierAI::onStarted() {
    if (!shotSound) shotSound = object().get<AudioSource>();
}

void SoldierAI::onFrame() {
    const float dt = engine().time().frameTime();
    if (dt <= 0) return;
    auto* agent = object().get<NavAgent>();
    SceneObject* player = nullptr;
    if (seesPlayer(player)) {
        state_ = State::Chase;
        const Vec3 target = player->position();
        const float d = distance(target, object().position());
        // With a shootRange of 10 he closes in to 6 and then stands, so a small step back by the
        // player does not leave his range.
        if (agent) agent->setDestination(d > shootRange * 0.6f ? target : object().position());
        face(target);
        cooldown_ -= dt;
        if (d <= shootRange && cooldown_ <= 0) {
            cooldown_ = fireInterval;
            ++shots_;
            if (shotSound) shotSound->play();
            player->get<FirstPersonPlayer>()->receiveDamage(damage, &object(), false);
        }
        return;
    }
    state_ = State::Patrol;
    cooldown_ = fireInterval * 0.5f;  // a moment to aim when he comes into sight
    if (patrolPoints.empty() || !agent) return;
    const Vec3 goal = patrolPoints[nextPoint_ % patrolPoints.size()];
    Vec3 flat = goal - object().position();
    flat.y = 0;
    // Measured flat, so a point set above or below the ground he walks on still counts as reached.
    if (flat.length() < 0.6f) nextPoint_ = (nextPoint_ + 1) % patrolPoints.size();
    agent->setDestination(patrolPoints[nextPoint_ % patrolPoints.size()]);
    face(patrolPoints[nextPoint_ % patrolPoints.size()]);
}

void SoldierAI::dumpState(nlohmann::json& entry) const {
    entry["ai_state"] = state_ == State::Chase ? "chase" : "patrol";
}

}  // namespace eng::kits
