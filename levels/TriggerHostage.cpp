/*
 * Turns trigger contacts into hostage state: entry enables the hostage's ControllerHostage and
 * sets both flags, and exit disables it and clears isPicked alone.
 */
#include "levels/TriggerHostage.h"

#include "eng/Engine.h"
#include "eng/Physics.h"
#include "levels/ControllerHostage.h"

namespace game {

bool TriggerHostage::isPicked = false;
bool TriggerHostage::isPicked_hos = false;

void TriggerHostage::onStarted() {
    // Statics outlive the component, so without this reset the flags of an earlier volume would
    // carry over.
    isPicked = false;
    isPicked_hos = false;
}

void TriggerHostage::onTriggerEntered(const eng::Contact& contact) {
    engine().logLine(" aloso Hosatge picked ");
    eng::SceneObject* other = contact.other;
    // The null check must come first, as the tag and collider tests use the object.
    if (!other || other->tag() != "Hostage" || !eng::PhysicsSystem::hasCapsuleCollider(*other))
        return;
    engine().logLine("Hosatge picked ");
    // A hostage without its marker keeps the flags and the log line, and enables nothing.
    if (auto* marker = other->get<ControllerHostage>()) marker->setEnabled(true);
    isPicked = true;
    isPicked_hos = true;
}

void TriggerHostage::onTriggerExited(const eng::Contact& contact) {
    engine().logLine("Hosatge not picked ");
    if (contact.other)
        if (auto* marker = contact.other->get<ControllerHostage>()) marker->setEnabled(false);
    isPicked = false;
}

}  // namespace game
