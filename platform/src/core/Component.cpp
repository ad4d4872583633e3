/*
 * Holds the flags of a component and passes its requests to Engine, which carries out routines,
 * scheduled calls and changes of liveness with the component as their owner. live_ is a stored
 * result of three things, the enabled flag, the destroyed flag and the activity of the object, so
 * refreshLive has to run after a change to one of them.
 */
#include "eng/Component.h"

#include <nlohmann/json.hpp>

#include "eng/Engine.h"
#include "eng/SceneObject.h"

namespace eng {

Component::~Component() = default;

Engine& Component::engine() const {
    return object_->engine();
}

const std::string& Component::typeName() const {
    return type_->name;
}

void Component::refreshLive() {
    live_ = enabled_ && !destroyed_ && object_->activeInScene();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshLive();
    // Before the created step just the flag changes; the engine looks at live() itself once that
    // step is done. After destruction no further steps are due.
    if (!created_ || destroyed_) return;
    if (live())
        engine().componentBecameLive(*this);
    else
        engine().componentStoppedLive(*this);
}

void Component::startRoutine(Routine routine) {
    engine().startRoutine(*this, std::move(routine));
}
void Component::stopAllRoutines() {
    engine().stopRoutines(*this);
}

void Component::schedule(const std::string& handler, double delay) {
    engine().schedule(*this, handler, delay, 0);
}
void Component::scheduleRepeating(const std::string& handler, double delay, double interval) {
    // A negative interval becomes 0, which the engine takes as a single call.
    engine().schedule(*this, handler, delay, interval > 0 ? interval : 0);
}
void Component::scheduleCoalesced(const std::string& handler, double delay) {
    engine().scheduleCoalesced(*this, handler, delay);
}
void Component::cancelScheduled(const std::string& handler) {
    engine().cancelScheduled(*this, handler);
}

void Component::dumpState(nlohmann::json&) const {}

}  // namespace eng
