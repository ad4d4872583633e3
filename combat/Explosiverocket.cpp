/*
 * Runs a rocket from its first fatal damage to its removal. Fuse, impact and outside damage all
 * end in ApplyDamage, which starts the blast routine once; that waits, explodes and then starts
 * the clean-up. Two paths lead out: a hit on certain layers asks for removal in the same frame,
 * and otherwise the clean-up routine waits for the sound. For a pooled rocket the late-frame step
 * stops the routines before handing it back, and the next enable resets its state.
 */
#include "combat/Explosiverocket.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "eng/Engine.h"
#include "eng/JsonFloat.h"
#include "eng/Physics.h"
#include "eng/Renderable.h"
#include "eng/kits/BodyPartHitZone.h"
#include "eng/kits/BreakableProp.h"
#include "eng/kits/DecalFader.h"
#include "eng/kits/ExplosiveProp.h"
#include "eng/kits/FallingFruit.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/LandMine.h"
#include "eng/kits/Layers.h"
#include "eng/kits/NpcHealth.h"
#include "eng/kits/ObjectPool.h"
#include "eng/kits/PlayerCameraRig.h"
#include "eng/kits/StuckArrow.h"

namespace game {

using namespace eng::kits;

namespace {
// Components of the object's descendants (not its own), active or not, in scene order.
template <typename T>
std::vector<T*> inChildren(const eng::SceneObject& root) {
    // Collecting everything first lets callers reparent or switch off objects while they go
    // through the result.
    std::vector<T*> out;
    std::function<void(const eng::SceneObject&)> visit = [&](const eng::SceneObject& o) {
        for (eng::SceneObject* c : o.children()) {
            for (T* t : c->getAll<T>())
                out.push_back(t);
            visit(*c);
        }
    };
    visit(root);
    return out;
}

uint32_t maskOf(const std::vector<int>& layers) {
    // Numbers outside 0 to 31 have no bit in the mask and are skipped; an empty list gives 0,
    // which selects no layer.
    uint32_t m = 0;
    for (int l : layers)
        if (l >= 0 && l < 32) m |= layerBit(l);
    return m;
}
}  // namespace

uint32_t Explosiverocket::blastLayers() const {
    return maskOf(blastMask);
}

void Explosiverocket::onStarted() {
    // Camera rig, then its player, then the player's effects; any of them missing: no effect.
    if (PlayerCameraRig* rig = PlayerCameraRig::find(engine()))
        if (FirstPersonPlayer* p = rig->playerComponent())
            effects = p->object().get<ImpactEffects>();
    myTransform = &object();
    // This is the value onEnabled restores, so it must be taken before any damage is dealt.
    initialHitPoints = hitPoints;
    aSource = object().get<eng::AudioSource>();
}

void Explosiverocket::onEnabled() {
    // Taken from the pool again: a fresh rocket (the first enable comes before the start).
    if (!started()) return;
    hitPoints = initialHitPoints;
    detonated = false;
    audioPlayed = false;
    backToPoolPending_ = false;
    if (auto* mesh = object().get<eng::Renderable>()) mesh->setEnabled(true);
}

void Explosiverocket::ApplyDamage(float damage) {
    hitPoints -= damage;
    // The flag allows one blast per life: damage during the delay or afterwards only lowers the
    // hit points. An impact at 100 points deals 101, leaving -1, which passes the test.
    if (hitPoints <= 0 && !detonated) {
        detonated = true;
        startRoutine(blast());
    }
}

void Explosiverocket::receiveDamage(float amount, eng::SceneObject*, bool) {
    ApplyDamage(amount);
}

eng::Routine Explosiverocket::blast() {
    co_await eng::WaitSeconds{damageDelay};
    explode();
    startRoutine(cleanUp());
}

void Explosiverocket::explode() {
    const eng::Vec3 centre = object().position();
    if (effects) effects->explosionAt(centre);
    // Only the mesh disappears here; the object has to stay until its sound has finished or a hit
    // removes it.
    if (auto* mesh = object().get<eng::Renderable>()) mesh->setEnabled(false);
    if (aSource) {
        const float scale = engine().time().timeScale();
        // Pitch follows the time scale, so slow motion deepens the sound: at a scale of 0.5 it
        // lies between 0.375 and 0.5.
        aSource->pitch = engine().random().rangeFloat(0.75f * scale, scale);
        aSource->play();
        audioPlayed = true;
    }

    eng::PhysicsSystem* physics = eng::PhysicsSystem::find(engine());
    // No radius, no blast: the falloff would divide by it.
    if (!physics || !(radius > 0)) return;
    for (eng::Collider* c : physics->overlapColliders(centre, radius, blastLayers(), false)) {
        eng::SceneObject& other = c->object();
        // The rocket's own collider can lie in the sphere and must not count as a target.
        if (&other == &object()) continue;
        // Distances go to the object's position, not its surface.
        const eng::Vec3 to = other.position() - centre;
        // The ray tests the default ray layers, not the blast mask, and reaches up to 14 units at
        // the default radius of 7. If it meets nothing, the object is skipped.
        auto seen = physics->raycast(centre, to, 2 * radius, eng::kDefaultRayLayers);
        if (!seen) continue;
        hitCollider = other.get<eng::Collider>();
        // Damage falls off linearly: with 200 damage and radius 7, an object 3.5 units away takes
        // 200 * 0.5 = 100. A collider can reach into the sphere while its object's position lies
        // outside, and the clamp turns that negative share into 0.
        explosionDamageAmt = explosionDamage * std::clamp(1 - to.length() / radius, 0.0f, 1.0f);
        // Less than one point is dropped together with the push: at 6.97 units the share is about
        // 0.0043, or 0.86 damage.
        if (explosionDamageAmt < 1) continue;
        // Something stands between.
        if (seen->collider != hitCollider) continue;

        eng::SceneObject& target = hitCollider->object();
        // On other layers nothing is damaged and the rocket is not removed, but a rigid body there
        // is still pushed.
        switch (target.layer()) {
            case kSceneryLayer:
                // The first component found takes the damage, and the rocket is removed even when
                // there is none.
                if (auto* p = target.get<BreakableProp>())
                    p->applyDamage(explosionDamageAmt);
                else if (auto* f = target.get<FallingFruit>())
                    f->applyDamage(explosionDamageAmt);
                else if (auto* e = target.get<ExplosiveProp>())
                    e->applyDamage(explosionDamageAmt);
                else if (auto* m = target.get<LandMine>())
                    m->applyDamage(explosionDamageAmt);
                removeAtFrameEnd();
                break;
            case kPlayerLayer:
                if (auto* p = target.get<FirstPersonPlayer>())
                    p->receiveDamage(explosionDamageAmt, nullptr, false);
                removeAtFrameEnd();
                break;
            case kNpcLayer:
                if (auto* n = target.get<NpcHealth>())
                    n->applyDamage(explosionDamageAmt, {}, centre, &object(), false, true, nullptr,
                                   0);
                if (auto* z = target.get<BodyPartHitZone>())
                    z->applyDamage(explosionDamageAmt, {}, centre, &object(), false, true);
                removeAtFrameEnd();
                break;
            default:
                break;
        }
        if (auto* rb = other.get<eng::Rigidbody>()) {
            hitRigidbody = rb;
            // Scaling by mass gives heavier bodies a proportionally larger force: 15 becomes 30
            // for a mass of 2.
            physics->addExplosionForce(other, blastForce * rb->mass, centre, radius,
                                       kUpwardsModifier);
        }
    }
}

void Explosiverocket::removeAtFrameEnd() {
    // Several targets in one blast can get here, so a pooled rocket is only marked; the loop goes
    // on using it and onLateFrame returns it once.
    if (objectPoolIndex != 0 && ObjectPool::find(engine()))
        backToPoolPending_ = true;
    else
        engine().destroy(&object());
}

void Explosiverocket::onLateFrame() {
    if (!backToPoolPending_) return;
    backToPoolPending_ = false;
    // The clean-up is not needed any more: the rocket is put away now.
    stopAllRoutines();
    backToPool();
}

void Explosiverocket::backToPool() {
    if (ObjectPool* pool = ObjectPool::find(engine()))
        pool->giveBack(object(), objectPoolIndex);
    else
        engine().destroy(&object());
}

eng::Routine Explosiverocket::cleanUp() {
    // Without a source there is no sound to wait for.
    while (aSource && (!audioPlayed || aSource->isPlaying()))
        co_await eng::WaitSeconds{kCleanupPoll};
    // A pooled rocket goes back with its children as they are; the steps below are for one about
    // to be destroyed.
    if (objectPoolIndex != 0) {
        backToPool();
        co_return;
    }
    ObjectPool* pool = ObjectPool::find(engine());
    for (DecalFader* d : inChildren<DecalFader>(object())) {
        if (eng::SceneObject* holder = d->object().parent()) {
            // Moving the holder under the pool takes it out of the rocket's subtree before the
            // rocket is destroyed. When the holder is the rocket itself it stays where it is and
            // is only switched off.
            if (pool && holder != &object()) holder->setParent(&pool->object());
            holder->setActive(false);
        }
        d->object().setActive(false);
    }
    // The arrows must be released before the destroy below, while they can still be reached as
    // descendants.
    for (StuckArrow* a : inChildren<StuckArrow>(object()))
        a->release();
    engine().destroy(&object());
}

void Explosiverocket::dumpState(nlohmann::json& entry) const {
    entry["hit_points"] = eng::jsonFloat(hitPoints);
    entry["detonated"] = detonated;
}

}  // namespace game
