/*
 * Slides an object in a straight line to a target and then calls a named handler on another
 * object. moveTo starts or redirects the mover's Tween, onFrame advances it in unscaled time, and
 * arrive ends it.
 */
#include "eng/kits/Tween.h"

#include "eng/Engine.h"
#include "eng/Registry.h"

namespace eng::kits {

Tween& Tween::moveTo(SceneObject& mover, Vec3 target, float speed, SceneObject* notify,
                     const std::string& onDone) {
    Tween* t = mover.get<Tween>();
    if (!t) t = mover.add<Tween>();
    t->target_ = target;
    t->speed_ = speed;
    // Kept as an id, not a pointer: the object may be destroyed before the move ends.
    t->notifyId_ = notify ? notify->id() : 0;
    t->onDone_ = onDone;
    t->moving_ = true;
    if (speed <= 0) t->arrive();
    return *t;
}

void Tween::onFrame() {
    if (!moving_) return;
    const Vec3 at = object().position();
    const Vec3 toGo = target_ - at;
    const float left = toGo.length();
    const float step = speed_ * engine().time().unscaledFrameTime();
    if (step < left) {
        // With 10 left and a step of 2 it moves 0.2 of what is left.
        object().setPosition(at + toGo * (step / left));
        return;
    }
    arrive();
}

void Tween::arrive() {
    object().setPosition(target_);
    // Cleared before the handler runs, so a moveTo made from there stays in force.
    moving_ = false;
    if (!notifyId_ || onDone_.empty()) return;
    for (const auto& o : engine().scene().objects()) {
        if (o->id() != notifyId_ || o->destroyPending()) continue;
        for (const auto& c : o->components())
            if (const HandlerInfo* h = c->type().handler(onDone_); h && h->arg == ArgKind::None)
                h->call(*c, {});
        return;
    }
}

void registerTween(Registry& r) {
    r.add<Tween>(Tween::kTypeName);
}

}  // namespace eng::kits
