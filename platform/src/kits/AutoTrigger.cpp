/*
 * Keeps the player's weapon firing by itself while the view ray, cut at the weapon's range, hits a
 * living creature or NPC. Each frame looks up the weapon and the target afresh. held_ remembers
 * which weapon was set to fire, so it can be let go when the weapon changes, the target is lost or
 * this component is disabled.
 */
#include "eng/kits/AutoTrigger.h"

#include "eng/Engine.h"
#include "eng/Physics.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/NpcHealth.h"
#include "eng/kits/PlayerWeapon.h"

namespace eng::kits {

namespace {
bool isLivingTarget(SceneObject* o) {
    // The ray may hit a child part, so the search climbs the parents until one can tell dead from
    // alive.
    for (; o; o = o->parent()) {
        if (auto* c = o->get<CreatureAI>()) return !c->dead();
        if (auto* n = o->get<NpcHealth>()) return !n->dead();
    }
    return false;
}
}  // namespace

void AutoTrigger::release() {
    if (held_) held_->setAutoHeld(false);
    held_ = nullptr;
}

void AutoTrigger::onDisabled() {
    release();
}

void AutoTrigger::onFrame() {
    SceneObject* po = engine().find("Player");
    FirstPersonPlayer* player = po ? po->get<FirstPersonPlayer>() : nullptr;
    PlayerWeapon* inHand = nullptr;
    if (player)
        for (PlayerWeapon* w : PlayerWeapon::weaponsOf(*player))
            if (w->live()) inHand = w;
    PhysicsSystem* physics = PhysicsSystem::find(engine());
    bool onTarget = false;
    if (inHand && physics && !player->dead()) {
        auto hit = physics->raycast(player->viewOrigin(), player->viewDirection(), inHand->range,
                                    kDefaultRayLayers, false, &player->object());
        onTarget = hit && isLivingTarget(hit->object);
    }
    // Must come before held_ is overwritten, or the previous weapon would stay held after a
    // switch.
    if (held_ && (held_ != inHand || !onTarget)) release();
    if (onTarget) {
        held_ = inHand;
        held_->setAutoHeld(true);
    }
}

}  // namespace eng::kits
