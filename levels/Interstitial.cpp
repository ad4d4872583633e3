#include "levels/Interstitial.h"

#include "eng/Engine.h"

namespace game {

void showInterstitial(eng::Engine& engine) {
    eng::SceneObject* manager = engine.find("AddCallManager2019");
    if (!manager) return;
    eng::Component* comp = manager->getByTypeName("AddCallManager2019");
    if (!comp) return;
    // Called by name, so the levels need no header of the ads code.
    if (const eng::HandlerInfo* show = comp->type().handler("ShowAllAddsMediation"))
        show->call(*comp, {});
}

}  // namespace game
