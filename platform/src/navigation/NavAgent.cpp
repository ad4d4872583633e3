/*
 * Passes an agent's destination and its coming and going on to the engine's NavigationSystem,
 * which does the moving; without one the destination is just kept and the remaining distance is 0.
 */
#include "eng/NavAgent.h"

#include <nlohmann/json.hpp>

#include "eng/Engine.h"
#include "eng/Navigation.h"

namespace eng {

void NavAgent::setDestination(Vec3 target) {
    // An unchanged target is sent again as long as it has not been accepted; after that, repeating
    // it each frame costs next to nothing.
    if (destination_ && destinationSent_ && *destination_ == target) return;
    destination_ = target;
    destinationSent_ = false;
    if (NavigationSystem* n = NavigationSystem::find(engine())) n->sendDestination(*this);
}

float NavAgent::remainingDistance() const {
    NavigationSystem* n = NavigationSystem::find(engine());
    return n ? n->remainingDistance(*this) : 0;
}

void NavAgent::onEnabled() {
    if (NavigationSystem* n = NavigationSystem::find(engine())) n->agentLive(*this);
}

void NavAgent::onDisabled() {
    if (NavigationSystem* n = NavigationSystem::find(engine())) n->agentGone(*this);
}

void NavAgent::onDestroyed() {
    if (NavigationSystem* n = NavigationSystem::find(engine())) n->agentGone(*this);
}

void NavAgent::dumpState(nlohmann::json& entry) const {
    entry["agent_enabled"] = enabled();
}

}  // namespace eng
