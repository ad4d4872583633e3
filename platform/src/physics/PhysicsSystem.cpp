/*
 * Gives colliders bodies in the physics world and carries poses and contacts between that world
 * and the scene. Once a frame it pushes changed enabled states, layers and poses to the world,
 * steps it, copies the poses of dynamic bodies back to their objects, then hands the contacts to
 * the components on both sides. The list colliders_, kept sorted by body id, ties this together:
 * makeBody adds to it, colliderDestroyed takes from it, and contacts and queries use it to turn
 * the world's ids back into colliders and objects.
 */
#include <algorithm>
#include <set>
#include <stdexcept>

#include "eng/Collider.h"
#include "eng/Physics.h"
#include "eng/Rigidbody.h"
#include "eng/Scene.h"
#include "eng/SceneObject.h"

namespace eng {

namespace {
// One engine runs at a time, but tests make several in turn: each system knows its engine.
std::vector<PhysicsSystem*>& systems() {
    static std::vector<PhysicsSystem*> all;
    return all;
}

// Climbs from o through its parents, so root itself counts as a match and a null o gives false.
bool isSelfOrBelow(const SceneObject* o, const SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

template <typename Fn>
void forLiveComponents(SceneObject& o, Fn fn) {
    // By index: a contact step may add components.
    for (size_t i = 0; i < o.components().size(); ++i) {
        // The raw pointer is taken before the call, so it stays good even if fn adds a component
        // and the vector moves its elements. The size is read again each round, so an added
        // component gets its turn too if it is live.
        Component* c = o.components()[i].get();
        if (c->live()) fn(*c);
    }
}
}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
    systems().push_back(this);
    engine_.addSystem(this);
}

PhysicsSystem::~PhysicsSystem() {
    engine_.removeSystem(this);
    // Colliders may outlive the system. With body_ reset, a later stop or destroy call for them
    // returns early instead of using an id from a world that is gone.
    for (auto& [id, c] : colliders_)
        c->body_ = kNoBody;
    auto& all = systems();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

PhysicsSystem* PhysicsSystem::find(Engine& engine) {
    for (PhysicsSystem* s : systems())
        if (&s->engine_ == &engine) return s;
    return nullptr;
}

PhysicsSystem& PhysicsSystem::of(Engine& engine) {
    if (PhysicsSystem* s = find(engine)) return *s;
    throw std::logic_error("the engine runs no physics system");
}

std::vector<std::pair<BodyId, Collider*>>::const_iterator PhysicsSystem::findCollider(
    BodyId body) const {
    // lower_bound gives the first id not below the one asked for, which can be another body: with
    // ids 3 and 7, asking for 5 lands on 7, so the id is compared before the entry counts as
    // found.
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), body,
                               [](const auto& entry, BodyId id) { return entry.first < id; });
    return it != colliders_.end() && it->first == body ? it : colliders_.end();
}

// Null once the body's collider has left the list; deliver relies on this to drop contacts of
// bodies removed in the meantime.
SceneObject* PhysicsSystem::objectOf(BodyId body) const {
    auto it = findCollider(body);
    return it == colliders_.end() ? nullptr : &it->second->object();
}

Collider* PhysicsSystem::colliderOf(BodyId body) const {
    auto it = findCollider(body);
    return it == colliders_.end() ? nullptr : it->second;
}

bool PhysicsSystem::hasCapsuleCollider(const SceneObject& object) {
    return object.get<CapsuleCollider>() != nullptr;
}

// --- bodies ----------------------------------------------------------------------------

const Rigidbody* PhysicsSystem::rigidbodyOf(Collider& c) {
    const auto& comps = c.object().components();
    // The look-up is repeated only when the component count has changed, which is enough because
    // components are only ever added to an object. A null result is remembered as well.
    if (comps.size() != c.componentsSeen_) {
        c.rigidbody_ = c.object().get<Rigidbody>();
        c.componentsSeen_ = comps.size();
    }
    return c.rigidbody_;
}

void PhysicsSystem::makeBody(Collider& c) {
    SceneObject& o = c.object();
    const Rigidbody* rb = rigidbodyOf(c);
    BodyDesc d;
    d.shape = c.shape();
    d.position = o.position();
    d.rotation = o.rotation();
    d.centerOffset = c.center;
    // A collider without a dynamic Rigidbody gets mass 0.
    d.mass = rb && rb->dynamic() ? rb->mass : 0;
    d.kinematic = rb && rb->isKinematic;
    d.trigger = c.isTrigger;
    d.useGravity = !rb || rb->useGravity;
    d.layer = o.layer();
    // If the world refuses the description, body_ stays kNoBody and the collider is not listed, so
    // the next colliderLive tries again.
    try {
        c.body_ = world_.add(d);
        c.bodyEnabled_ = true;
        // These fields remember what the world was last told; beforeFrameStep compares against
        // them and sends only differences.
        c.bodyLayer_ = d.layer;
        c.bodyPoseStamp_ = o.poseStamp();
        // The world's ids only grow, so this is the end.
        colliders_.insert(
            std::upper_bound(colliders_.begin(), colliders_.end(), c.body_,
                             [](BodyId id, const auto& entry) { return id < entry.first; }),
            {c.body_, &c});
    } catch (const std::invalid_argument& e) {
        engine_.logLine("physics: object \"" + o.name() + "\", " + c.typeName() +
                        ": no body: " + e.what());
    }
}

// The frame step updates only enabled state, layer and pose, while shape, mass, trigger and
// gravity are read in makeBody, so a change to those needs a new body. A collider that is not live
// loses its old body here and gets another at its next colliderLive.
void PhysicsSystem::remakeBodies(SceneObject& o) {
    for (Collider* c : o.getAll<Collider>()) {
        if (c->body_ == kNoBody) continue;
        colliderDestroyed(*c);
        if (c->live()) makeBody(*c);
    }
}

void PhysicsSystem::colliderLive(Collider& c) {
    if (c.body_ == kNoBody) {
        makeBody(c);
        return;
    }
    // The pose goes in before the body is enabled, so it does not come back at the place where it
    // was switched off.
    world_.setPose(c.body_, c.object().position(), c.object().rotation());
    c.bodyPoseStamp_ = c.object().poseStamp();
    world_.setEnabled(c.body_, true);
    c.bodyEnabled_ = true;
}

// The body is kept and only disabled, so colliderLive can reuse it under the same id.
void PhysicsSystem::colliderStoppedLive(Collider& c) {
    if (c.body_ == kNoBody) return;
    world_.setEnabled(c.body_, false);
    c.bodyEnabled_ = false;
}

// Erases from colliders_, so it must not be called from inside a loop over that list.
void PhysicsSystem::colliderDestroyed(Collider& c) {
    BodyId id = c.body_;
    if (id == kNoBody) return;
    c.body_ = kNoBody;
    if (auto it = findCollider(id); it != colliders_.end()) colliders_.erase(it);
    world_.remove(id);
    // The removal reports the body's exits at once; a body that is gone reports nothing,
    // so those are dropped and the other events kept for the next delivery.
    for (const ContactEvent& e : world_.takeEvents())
        pending_.push_back(e);
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [id](const ContactEvent& e) { return e.a == id || e.b == id; }),
                   pending_.end());
}

// --- the frame -------------------------------------------------------------------------

void PhysicsSystem::beforeFrameStep(Engine& engine) {
    const float dt = engine.time().frameTime();
    // Only what changed since the last step reaches the world: most objects stand still.
    for (auto& [id, c] : colliders_) {
        SceneObject& o = c->object();
        const bool live = c->live();
        if (c->bodyEnabled_ != live) {
            world_.setEnabled(id, live);
            c->bodyEnabled_ = live;
        }
        // The pose stamp and layer of a collider that is not live are left as they were, so
        // changes made meanwhile still show as differences once it is live again.
        if (!live) continue;
        if (c->bodyLayer_ != o.layer()) {
            world_.setLayer(id, o.layer());
            c->bodyLayer_ = o.layer();
        }
        const uint64_t stamp = o.poseStamp();
        if (stamp == c->bodyPoseStamp_) continue;
        c->bodyPoseStamp_ = stamp;
        world_.setPose(id, o.position(), o.rotation());
    }

    world_.step(dt);

    for (auto& [id, c] : colliders_) {
        const Rigidbody* rb = rigidbodyOf(*c);
        // Only live dynamic bodies lead their objects; for the others the object's pose leads the
        // body. This loop ends before any contact is delivered, so handlers see all objects
        // already moved.
        if (!rb || !rb->dynamic() || !c->live()) continue;
        c->object().setPosition(world_.position(id));
        c->object().setRotation(world_.rotation(id));
    }

    std::vector<ContactEvent> events;
    // Exits kept from removals between steps are delivered first. The swap leaves pending_ empty,
    // so a handler that destroys a collider queues events for the next frame without disturbing
    // the list being walked.
    events.swap(pending_);
    for (const ContactEvent& e : world_.takeEvents())
        events.push_back(e);
    for (const ContactEvent& e : events)
        deliver(e);
}

void PhysicsSystem::deliver(const ContactEvent& e) {
    SceneObject* a = objectOf(e.a);
    SceneObject* b = objectOf(e.b);
    // Two colliders on one object do not report each other; colliders on a parent and its child
    // still do.
    if (!a || !b || a == b) return;
    switch (e.kind) {
        case ContactEvent::Kind::TriggerEnter:
            // For triggers the flag tells the sides apart: components on a get false, those on b
            // get true. Collisions pass false to both.
            forLiveComponents(*a, [&](Component& c) { c.onTriggerEntered({b, false}); });
            forLiveComponents(*b, [&](Component& c) { c.onTriggerEntered({a, true}); });
            break;
        case ContactEvent::Kind::TriggerExit:
            forLiveComponents(*a, [&](Component& c) { c.onTriggerExited({b, false}); });
            forLiveComponents(*b, [&](Component& c) { c.onTriggerExited({a, true}); });
            break;
        case ContactEvent::Kind::CollisionEnter:
            forLiveComponents(*a, [&](Component& c) { c.onCollision({b, false}); });
            forLiveComponents(*b, [&](Component& c) { c.onCollision({a, false}); });
            break;
        // Ends of collisions are taken from the queue, but no component is called for them.
        case ContactEvent::Kind::CollisionExit:
            break;
    }
}

// --- queries ---------------------------------------------------------------------------

std::optional<ObjectHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers,
                                                const SceneObject* ignore) const {
    const Vec3 dir = direction.normalized();
    // Written as a negation so that a NaN distance is turned away too.
    if (dir.length() == 0 || !(maxDistance > 0)) return std::nullopt;
    // A hit on an ignored object (or on a body no collider owns) is passed: the cast goes on
    // from just behind it, where the world skips the body it starts inside.
    constexpr float kPast = 1e-3f;
    float travelled = 0;
    // At most 16 casts are made, so after 16 passed bodies the answer is no hit, whatever lies
    // beyond.
    for (int tries = 0; tries < 16; ++tries) {
        auto hit = world_.raycast(origin, dir, maxDistance - travelled, layerMask, hitTriggers);
        if (!hit) return std::nullopt;
        Collider* c = colliderOf(hit->body);
        SceneObject* o = c ? &c->object() : nullptr;
        if (o && !(ignore && isSelfOrBelow(o, ignore)))
            return ObjectHit{o, c, hit->point, hit->normal, travelled + hit->distance};
        // The distance used up is carried along so the result counts from the first origin. With
        // maxDistance 10 and an ignored hit at 2, travelled becomes 2.001 and the next cast
        // reaches 7.999; a hit 3 further on is reported at 5.001.
        travelled += hit->distance + kPast;
        if (travelled >= maxDistance) return std::nullopt;
        origin = hit->point + dir * kPast;
    }
    return std::nullopt;
}

std::vector<SceneObject*> PhysicsSystem::overlapSphere(Vec3 center, float radius,
                                                       uint32_t layerMask,
                                                       bool includeTriggers) const {
    // The set folds several colliders of one object into one entry. It is ordered by address,
    // which can differ between runs, so the result is built by walking the scene and comes out in
    // scene order.
    std::set<const SceneObject*> found;
    for (BodyId id : world_.overlapSphere(center, radius, layerMask, includeTriggers))
        if (SceneObject* o = objectOf(id)) found.insert(o);
    std::vector<SceneObject*> out;
    for (auto& o : engine_.scene().objects())
        if (found.count(o.get())) out.push_back(o.get());
    return out;
}

std::vector<Collider*> PhysicsSystem::overlapColliders(Vec3 center, float radius,
                                                       uint32_t layerMask,
                                                       bool includeTriggers) const {
    std::set<const Collider*> found;
    for (BodyId id : world_.overlapSphere(center, radius, layerMask, includeTriggers))
        if (Collider* c = colliderOf(id)) found.insert(c);
    // Same ordering as overlapSphere, but each collider is listed by itself, in the order getAll
    // gives within its object.
    std::vector<Collider*> out;
    if (found.empty()) return out;
    for (auto& o : engine_.scene().objects())
        for (Collider* c : o->getAll<Collider>())
            if (found.count(c)) out.push_back(c);
    return out;
}

void PhysicsSystem::addExplosionForce(SceneObject& object, float force, Vec3 center, float radius,
                                      float upwardsModifier) {
    // The force is applied once per body, so an object with two colliders that have bodies passes
    // it on twice.
    for (Collider* c : object.getAll<Collider>())
        if (c->body() != kNoBody)
            world_.addExplosionForce(c->body(), force, center, radius, upwardsModifier);
}

namespace {
// The fields every collider shares, registered on one collider type.
template <typename C>
void colliderFields(TypeBuilder<C> t) {
    // A pointer to a member of Collider keeps the base class in its type even when named through
    // C; the casts turn it into a member pointer of C, the type this builder is for.
    t.field("center", static_cast<Vec3 C::*>(&Collider::center))
        .field("isTrigger", static_cast<bool C::*>(&Collider::isTrigger));
}
}  // namespace

void registerPhysicsComponents(Registry& r) {
    colliderFields(r.add<BoxCollider>(BoxCollider::kTypeName).field("size", &BoxCollider::size));
    colliderFields(
        r.add<SphereCollider>(SphereCollider::kTypeName).field("radius", &SphereCollider::radius));
    colliderFields(r.add<CapsuleCollider>(CapsuleCollider::kTypeName)
                       .field("radius", &CapsuleCollider::radius)
                       .field("height", &CapsuleCollider::height));
    r.add<Rigidbody>(Rigidbody::kTypeName)
        .field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity);
}

}  // namespace eng
