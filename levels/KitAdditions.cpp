#include "levels/KitAdditions.h"

#include <cmath>
#include <functional>
#include <optional>

#include "eng/Engine.h"
#include "eng/kits/CameraLook.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/NpcHealth.h"
#include "eng/kits/ScorePopup.h"
#include "foundation/PrefKeys.h"
#include "foundation/StoreMath.h"
#include "levels/DisplayTimer.h"

namespace game {

int CreatureAI::death_counter = 0;
int CreatureAI::death_counter2 = 0;
int CreatureAI::redmobdeath_counter2 = 0;
float FirstPersonPlayer::curr_health = 0;
bool FirstPersonPlayer::isHostage_picking = false;

namespace {
constexpr int kDeathCoins = 30;
constexpr int kNpcDeathCoins = 50;
constexpr int kFlyingHeal = 10;
constexpr int kHealAtOrBelow = 90;
constexpr double kMirrorDelay = 5;

// The look sensitivity and smoothing the settings screen stored ("sens", "smooth"), in this
// run or an earlier one, become the mouse look's, so a level after a restart turns as the
// player set it. A "sens" of 0 is never set, as the settings screen reads it; a value of
// another kind, or not a number, is no setting.
void applyStoredLook(const eng::PreferenceStore& store) {
    auto stored = [&](const char* key) -> std::optional<float> {
        if (store.kindOf(key) != eng::PrefKind::Float) return std::nullopt;
        const float v = store.getFloat(key);
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    };
    if (auto sens = stored(keys::sens); sens && *sens > 0)
        eng::kits::CameraLook::sensitivity = *sens;
    if (auto smooth = stored(keys::smooth); smooth) eng::kits::CameraLook::smoothSpeed = *smooth;
}
}  // namespace

void setPlayerInvulnerable(eng::Engine& engine, bool on) {
    if (eng::SceneObject* p = engine.findWithTag("Player"))
        if (auto* player = p->get<eng::kits::FirstPersonPlayer>()) player->invulnerable = on;
}

void KitAdditions::creatureDamageShown(eng::kits::CreatureAI& creature, int damage) {
    addToStoredInt(creature.engine().store(), keys::coins, damage);
}

void KitAdditions::creatureDying(eng::kits::CreatureAI& creature) {
    addToStoredInt(creature.engine().store(), keys::coins, kDeathCoins);
    CreatureAI::death_counter = addSaturating(CreatureAI::death_counter, 1);
    // Kinds are told apart by their instance names, exactly.
    const std::string& name = creature.object().name();
    if (name == "redmob(Clone)") {
        eng::SceneObject* target = creature.target();
        auto* player = target ? target->get<eng::kits::FirstPersonPlayer>() : nullptr;
        if (player && player->hitPoints <= kHealAtOrBelow) player->heal(kFlyingHeal);
        CreatureAI::redmobdeath_counter2 = addSaturating(CreatureAI::redmobdeath_counter2, 1);
    }
    if (name == "LowPoly(Clone)")
        CreatureAI::death_counter2 = addSaturating(CreatureAI::death_counter2, 1);
}

void KitAdditions::playerStarting(eng::kits::FirstPersonPlayer& player) {
    FirstPersonPlayer::isHostage_picking = false;
    FirstPersonPlayer::curr_health = 100;
    applyStoredLook(player.engine().store());
}

void KitAdditions::playerFrameBegin(eng::kits::FirstPersonPlayer& player) {
    // One run falls due in every frame from 5 s on, so the mirror lags by a frame at most.
    // While time stands still every frame would ask for the same moment: one call serves.
    player.scheduleCoalesced("delay_iit", kMirrorDelay);
    if (player.hitPoints > 0) {
        if (player.Health_bar) player.Health_bar->fillAmount = player.hitPoints / 100.0f;
    } else {
        DisplayTimer::isGameOver = true;
    }
}

void KitAdditions::playerUseRay(eng::kits::FirstPersonPlayer&, eng::SceneObject* hit) {
    if (!hit)
        FirstPersonPlayer::isHostage_picking = false;
    else if (hit->tag() == "Usable")
        FirstPersonPlayer::isHostage_picking = true;
    // Anything else leaves the flag as it was.
}

void KitAdditions::npcDeathSound(eng::kits::NpcHealth& npc) {
    addToStoredInt(npc.engine().store(), keys::coins, kNpcDeathCoins);
    // The coins rise from where the soldier fell.
    eng::kits::showScorePopup(npc.engine(), "30 coins", npc.object().position());
}

void KitAdditions::delayIit(eng::kits::FirstPersonPlayer& player) {
    FirstPersonPlayer::curr_health = static_cast<float>(player.hitPoints);
}

void KitAdditions::registerOn(eng::Registry& registry) {
    registry.extend<eng::kits::FirstPersonPlayer>().handler(
        "delay_iit", std::function<void(eng::kits::FirstPersonPlayer&)>(&KitAdditions::delayIit));
}

}  // namespace game
