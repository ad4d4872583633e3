#pragma once
// The points where the game adds its own steps to the kits' behaviour. The kits call the
// installed hooks at these points; with none installed they do nothing extra.
namespace eng {
class SceneObject;
}

namespace eng::kits {

class CreatureAI;
class FirstPersonPlayer;
class NpcHealth;

class KitHooks {
public:
    virtual ~KitHooks() = default;
    // A creature that shows floating damage numbers took a hit, after the number was shown.
    virtual void creatureDamageShown(CreatureAI&, int /*damage*/) {}
    // A creature's death routine began: after its health bar was hidden, before its wait.
    virtual void creatureDying(CreatureAI&) {}
    // The player component starts, before the kit's own start work.
    virtual void playerStarting(FirstPersonPlayer&) {}
    // The beginning of the player's frame step.
    virtual void playerFrameBegin(FirstPersonPlayer&) {}
    // The player's use ray was cast: `hit` is the object it rests on, or nullptr.
    virtual void playerUseRay(FirstPersonPlayer&, SceneObject* /*hit*/) {}
    // A human enemy died and its death sound began (none without a sound).
    virtual void npcDeathSound(NpcHealth&) {}
};

// nullptr removes them.
void setKitHooks(KitHooks* hooks);
KitHooks& kitHooks();

}  // namespace eng::kits
