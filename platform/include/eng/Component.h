#pragma once
// The base of everything that runs on a scene object. The engine calls the steps below in
// a fixed order (see docs/architecture.md, "How a frame runs"):
//   onCreated   once, when the scene loads or the object is instantiated, also while the
//               component is disabled or its object inactive;
//   onEnabled / onDisabled  whenever the component becomes live (enabled and its object
//               active in the scene) or stops being live;
//   onStarted   once, before its first frame step, only while live;
//   onFrame, onLateFrame, onGui  every frame while live and started;
//   onTriggerEntered / onTriggerExited / onCollision  physics contacts, while live;
//   onScreenRectChanged  when the object's screen rectangle changed size;
//   onDestroyed once, when the object goes away (destroy or scene change).
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "eng/Routine.h"

namespace eng {

class Engine;
class SceneObject;
struct TypeInfo;

// The per-frame steps a component type overrides; the frame runs only the components whose
// type has the step (see Registry::add).
enum StepFlag : uint8_t {
    kFrameStep = 1,
    kLateFrameStep = 2,
    kGuiStep = 4,
    kEveryStep = kFrameStep | kLateFrameStep | kGuiStep
};

struct Contact {
    SceneObject* other = nullptr;  // the object on the other side of the contact
    bool otherIsTrigger = false;
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its object active in the scene (kept up to date as either changes).
    bool live() const { return live_; }
    bool started() const { return started_; }
    // Its place in scene order: the object's id (ids grow in scene order), then its place on
    // the object.
    uint64_t order() const { return order_; }

    // Timed routines (see Routine.h).
    void startRoutine(Routine routine);
    void stopAllRoutines();
    // Calls a handler of this component by its registered name after a delay in game time,
    // once or repeatedly (interval > 0). Unknown names log a line and schedule nothing.
    void schedule(const std::string& handler, double delay);
    void scheduleRepeating(const std::string& handler, double delay, double interval);
    // As schedule(), but a call of this handler that already falls due at that same moment
    // is not queued again: a step that schedules every frame keeps one call per moment of
    // game time, however long the time scale stays at 0.
    void scheduleCoalesced(const std::string& handler, double delay);
    void cancelScheduled(const std::string& handler = "");

    // Lifecycle steps.
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onStarted() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onGui() {}
    virtual void onTriggerEntered(const Contact&) {}
    virtual void onTriggerExited(const Contact&) {}
    virtual void onCollision(const Contact&) {}
    virtual void onScreenRectChanged() {}
    virtual void onDestroyed() {}

    // Adds this component's fields to its object's entry in the state dump.
    virtual void dumpState(nlohmann::json& entry) const;

private:
    friend class Engine;
    friend class SceneObject;
    friend class Scene;
    friend class SceneBuilder;
    // Recomputes live_ from the flags and the object's cached activeInScene.
    void refreshLive();
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint64_t order_ = 0;
    bool live_ = false;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool liveNotified_ = false;  // onEnabled has run without a matching onDisabled
    bool destroyed_ = false;
};

}  // namespace eng
