#include "eng/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace eng {
namespace {

// Two bodies touch when their closest points are this near; once touching they stay so
// while Bullet keeps a contact point for them, so a resting body does not flicker.
constexpr float kTouchDistance = 0.001f;
// The longest ray; an infinite reach is cut to this.
constexpr float kMaxRayDistance = 100000.0f;
// Bullet's default collision margin; thin boxes get a smaller one so they keep their size.
constexpr float kBoxMargin = 0.04f;
// Rotational drag so that rolling bodies come to rest.
constexpr float kAngularDamping = 0.05f;
// A static body moved by its object (a creature walking) gets a broadphase box this much
// larger than itself all round, and keeps it while it moves within: most moves then cost the
// broadphase nothing, where a new box takes it out of its tree and puts it in again.
constexpr float kMovedStaticSlack = 0.25f;

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 toEng(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat toEng(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

bool finite(float f) {
    return std::isfinite(f);
}
bool finite(Vec3 v) {
    return finite(v.x) && finite(v.y) && finite(v.z);
}
bool finite(Quat q) {
    return finite(q.x) && finite(q.y) && finite(q.z) && finite(q.w);
}
// Whether a point in a shape's own frame (centred, capsules along y) is inside it by more than
// a centimetre.
bool deepInside(const Shape& s, const btVector3& p) {
    constexpr float kDepth = 0.01f;
    switch (s.kind) {
        case ShapeKind::Box:
            return std::fabs(p.x()) <= s.halfExtents.x - kDepth &&
                   std::fabs(p.y()) <= s.halfExtents.y - kDepth &&
                   std::fabs(p.z()) <= s.halfExtents.z - kDepth;
        case ShapeKind::Sphere:
            return p.length() <= s.radius - kDepth;
        case ShapeKind::Capsule: {
            const float half = std::max(0.0f, s.height - 2 * s.radius) / 2;
            const btVector3 axis(0, std::clamp(p.y(), -half, half), 0);
            return (p - axis).length() <= s.radius - kDepth;
        }
    }
    return false;
}

bool sameQuat(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
// Bit for bit, so that even a zero's sign counts as a move.
bool sameVector(const btVector3& a, const btVector3& b) {
    return std::memcmp(static_cast<const btScalar*>(a), static_cast<const btScalar*>(b),
                       3 * sizeof(btScalar)) == 0;
}
bool samePose(const btTransform& a, const btTransform& b) {
    return sameVector(a.getOrigin(), b.getOrigin()) &&
           sameVector(a.getBasis()[0], b.getBasis()[0]) &&
           sameVector(a.getBasis()[1], b.getBasis()[1]) &&
           sameVector(a.getBasis()[2], b.getBasis()[2]);
}

[[noreturn]] void badDesc(const std::string& what) {
    throw std::invalid_argument("PhysicsWorld::add: " + what);
}

void checkLayer(int layer, const char* where) {
    if (layer < 0 || layer > 31)
        throw std::invalid_argument(std::string(where) + ": layer must be 0..31, got " +
                                    std::to_string(layer));
}

using Pair = std::pair<BodyId, BodyId>;
// Pairs with their contact points, in pair order, each pair once: made again every substep,
// so kept in vectors that keep their storage.
struct PairPoint {
    Pair pair;
    Vec3 point;
};
using PairList = std::vector<PairPoint>;

bool holds(const PairList& pairs, const Pair& pair) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), pair,
                               [](const PairPoint& p, const Pair& key) { return p.pair < key; });
    return it != pairs.end() && it->pair == pair;
}

// Into pair order; of a pair given more than once, the last point stays. The lists are
// mostly short and in order already: those get an insertion sort, stable and without the
// buffer that a stable sort takes from the heap.
void settle(PairList& pairs) {
    auto before = [](const PairPoint& l, const PairPoint& r) { return l.pair < r.pair; };
    if (pairs.size() > 32) {
        std::stable_sort(pairs.begin(), pairs.end(), before);
    } else {
        for (size_t i = 1; i < pairs.size(); ++i)
            for (size_t j = i; j > 0 && before(pairs[j], pairs[j - 1]); --j)
                std::swap(pairs[j], pairs[j - 1]);
    }
    size_t kept = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (kept > 0 && pairs[kept - 1].pair == pairs[i].pair)
            pairs[kept - 1] = pairs[i];
        else
            pairs[kept++] = pairs[i];
    }
    pairs.resize(kept);
}

int eventRank(ContactEvent::Kind kind) {
    switch (kind) {
        case ContactEvent::Kind::TriggerExit:
            return 0;
        case ContactEvent::Kind::CollisionExit:
            return 1;
        case ContactEvent::Kind::TriggerEnter:
            return 2;
        case ContactEvent::Kind::CollisionEnter:
            return 3;
    }
    return 4;
}

void sortEvents(std::vector<ContactEvent>::iterator first,
                std::vector<ContactEvent>::iterator last) {
    auto key = [](const ContactEvent& e) {
        return std::make_tuple(eventRank(e.kind), std::min(e.a, e.b), std::max(e.a, e.b));
    };
    std::sort(first, last,
              [&](const ContactEvent& l, const ContactEvent& r) { return key(l) < key(r); });
}

}  // namespace

// Bullet's pools of contact manifolds and collision algorithms hold 4096 of each by default,
// every page of them written when the world is made, at each start; the busiest levels keep a
// few at once, and Bullet takes more from the heap when a pool runs out.
static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 32;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 32;
    return info;
}

struct PhysicsWorld::Impl {
    // What a trigger's probe found of one body, and where that body was.
    struct ProbeMemo {
        BodyId other = kNoBody;
        btTransform otherPose;
        bool hit = false;
        float distance = 0;
        Vec3 point;
    };

    struct Body {
        BodyId id = kNoBody;
        Shape shape;
        Vec3 centerOffset;
        int layer = 0;
        bool trigger = false;
        bool dynamic = false;
        bool enabled = true;
        // A kinematic body moved since the last step: where it was then, and the velocity
        // of that move spread over the coming step.
        bool moved = false;
        btTransform poseAtLastStep;
        btVector3 moveLinear, moveAngular;
        // A trigger's last probe: its own pose then and what it found of each body it was
        // handed, so the shapes are met again only for bodies that moved since.
        bool probed = false;
        btTransform probedPose;
        std::vector<ProbeMemo> memo;  // by id
        std::unique_ptr<btCollisionShape> collisionShape;
        std::unique_ptr<btRigidBody> rigid;
    };

    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::map<BodyId, Body> bodies;     // ordered, so every walk over them is deterministic
    std::vector<Body*> dynamicBodies;  // those of `bodies` with mass (map nodes stay put)
    std::vector<Body*> triggerBodies;  // those that are triggers, by id
    std::vector<Body*> movedBodies;    // the kinematic ones moved since the last step
    BodyId nextId = 1;
    double accumulator = 0;
    PairList triggerPairs;                // (trigger, other)
    PairList collisionPairs;              // (smaller id, larger id)
    PairList triggersNow, collisionsNow;  // a substep's, before they replace those
    std::vector<ContactEvent> events;
    std::vector<ProbeMemo> spareMemo;  // storage handed from probe to probe

    Impl() {
        world.setGravity({0, kGravity, 0});
        // Bounding boxes are refreshed for awake bodies only: Bullet keeps static bodies
        // asleep, and setPose refreshes the box of every body it moves.
        world.setForceUpdateAllAabbs(false);
    }
    ~Impl() {
        for (auto& [id, b] : bodies)
            if (b.enabled) world.removeRigidBody(b.rigid.get());
    }

    static const Body* bodyOf(const btCollisionObject* obj) {
        return obj ? static_cast<const Body*>(obj->getUserPointer()) : nullptr;
    }

    Body* find(BodyId id) {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : &it->second;
    }
    const Body* find(BodyId id) const {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : &it->second;
    }

    // Bullet places the shape centre; the object sits centerOffset behind it.
    static btTransform bodyTransform(const Body& b, Vec3 position, Quat rotation) {
        return btTransform(toBt(rotation), toBt(position + rotation.rotate(b.centerOffset)));
    }

    static std::unique_ptr<btCollisionShape> makeShape(const Shape& s) {
        switch (s.kind) {
            case ShapeKind::Box: {
                auto box = std::make_unique<btBoxShape>(toBt(s.halfExtents));
                float thinnest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
                box->setMargin(std::min(kBoxMargin, 0.5f * thinnest));
                return box;
            }
            case ShapeKind::Sphere:
                return std::make_unique<btSphereShape>(s.radius);
            case ShapeKind::Capsule:
                return std::make_unique<btCapsuleShape>(s.radius,
                                                        std::max(0.0f, s.height - 2 * s.radius));
        }
        return nullptr;
    }

    static void validate(const BodyDesc& d) {
        const Shape& s = d.shape;
        switch (s.kind) {
            case ShapeKind::Box:
                if (!(s.halfExtents.x > 0 && s.halfExtents.y > 0 && s.halfExtents.z > 0) ||
                    !finite(s.halfExtents))
                    badDesc("box half extents must be positive and finite");
                break;
            case ShapeKind::Sphere:
                if (!(s.radius > 0) || !finite(s.radius))
                    badDesc("sphere radius must be positive and finite");
                break;
            case ShapeKind::Capsule:
                if (!(s.radius > 0) || !finite(s.radius))
                    badDesc("capsule radius must be positive and finite");
                if (!(s.height >= 0) || !finite(s.height))
                    badDesc("capsule height must be zero or more and finite");
                break;
            default:
                badDesc("unknown shape kind");
        }
        if (!finite(d.position)) badDesc("position is not finite");
        if (!finite(d.rotation)) badDesc("rotation is not finite");
        if (!finite(d.centerOffset)) badDesc("centerOffset is not finite");
        if (!(d.mass >= 0) || !finite(d.mass)) badDesc("mass must be zero or more and finite");
        checkLayer(d.layer, "PhysicsWorld::add");
    }

    void addToWorld(Body& b) {
        // Triggers pair with nothing in the broadphase: their overlaps are asked for
        // explicitly after each substep, which also finds static and kinematic bodies.
        if (b.trigger)
            world.addRigidBody(b.rigid.get(), btBroadphaseProxy::SensorTrigger, 0);
        else
            world.addRigidBody(b.rigid.get());
        if (b.dynamic) b.rigid->activate(true);
    }

    // The broadphase box of b after a move. Only static bodies get slack: Bullet sizes the
    // boxes of dynamic and kinematic bodies itself in every step. Queries and pairs test the
    // shapes themselves, so a larger box only lets the broadphase hand them a few more
    // candidates. False when the box stayed as it was.
    bool refreshBox(Body& b) {
        btRigidBody* rigid = b.rigid.get();
        btBroadphaseProxy* proxy = rigid->getBroadphaseHandle();
        if (b.dynamic || rigid->isKinematicObject() || !proxy) {
            world.updateSingleAabb(rigid);
            return true;
        }
        btVector3 lo, hi;
        rigid->getCollisionShape()->getAabb(rigid->getWorldTransform(), lo, hi);
        // As Bullet does for every body: room for the contacts it keeps.
        const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
        lo -= reach;
        hi += reach;
        if (proxy->m_aabbMin.x() <= lo.x() && proxy->m_aabbMin.y() <= lo.y() &&
            proxy->m_aabbMin.z() <= lo.z() && hi.x() <= proxy->m_aabbMax.x() &&
            hi.y() <= proxy->m_aabbMax.y() && hi.z() <= proxy->m_aabbMax.z())
            return false;
        const btVector3 slack(kMovedStaticSlack, kMovedStaticSlack, kMovedStaticSlack);
        broadphase.setAabb(proxy, lo - slack, hi + slack, &dispatcher);
        return true;
    }

    // Wakes the dynamic bodies near b, so that bodies resting on something that moves or
    // goes away do not sleep in mid-air. True when no dynamic body is near its broadphase
    // box, which holds while that box stays as it is.
    bool wakeAround(const Body& b) {
        struct Waker : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
                const Body* other = bodyOf(obj);
                if (other && other->dynamic) obj->activate(true);
                return true;
            }
        } waker;
        // The broadphase box holds the body's own: nothing near that, nothing to wake.
        const btVector3 pad(0.05f, 0.05f, 0.05f);
        if (const btBroadphaseProxy* proxy = b.rigid->getBroadphaseHandle();
            proxy && !dynamicBodyNear(proxy->m_aabbMin - pad, proxy->m_aabbMax + pad))
            return true;
        btVector3 lo, hi;
        b.rigid->getCollisionShape()->getAabb(b.rigid->getWorldTransform(), lo, hi);
        lo -= pad;
        hi += pad;
        if (!dynamicBodyNear(lo, hi)) return false;  // the search would wake nothing
        broadphase.aabbTest(lo, hi, waker);
        return false;
    }

    // Whether the broadphase could list a dynamic body in the box. Its tree keeps each body
    // in a box that holds the body's own and outgrows it by a margin and by earlier poses;
    // the body's own box grown by its size plus 0.1 m holds that.
    bool dynamicBodyNear(const btVector3& lo, const btVector3& hi) const {
        for (const Body* d : dynamicBodies) {
            const btBroadphaseProxy* proxy = d->rigid->getBroadphaseHandle();
            if (!d->enabled || !proxy) continue;
            const btVector3 size = proxy->m_aabbMax - proxy->m_aabbMin;
            const btScalar grow = size[size.maxAxis()] + 0.1f;
            const btVector3 g(grow, grow, grow);
            if (TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin - g, proxy->m_aabbMax + g))
                return true;
        }
        return false;
    }

    // Reports at once the exits of every pair that b is part of.
    void dropPairsOf(BodyId id) {
        size_t first = events.size();
        auto drop = [&](PairList& pairs, ContactEvent::Kind kind) {
            for (const PairPoint& p : pairs)
                if (p.pair.first == id || p.pair.second == id)
                    events.push_back({kind, p.pair.first, p.pair.second, p.point});
            std::erase_if(pairs, [id](const PairPoint& p) {
                return p.pair.first == id || p.pair.second == id;
            });
        };
        drop(triggerPairs, ContactEvent::Kind::TriggerExit);
        drop(collisionPairs, ContactEvent::Kind::CollisionExit);
        sortEvents(events.begin() + static_cast<std::ptrdiff_t>(first), events.end());
    }

    // Collects the deepest overlap point of each body that meets the probed object.
    struct OverlapProbe : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        float maxDistance;  // a point counts when its distance is at most this
        uint32_t layerMask = kAllLayers;
        bool includeTriggers = false;
        std::map<BodyId, std::pair<float, Vec3>> found;  // id -> (distance, point)

        // A trigger's memo of its last probe (trusted only while the trigger stands where it
        // was then) and the one this probe leaves.
        bool remember = false;
        const std::vector<ProbeMemo>* before = nullptr;
        mutable std::vector<ProbeMemo> now;

        OverlapProbe(const btCollisionObject* probeObject, float maxDist)
            : probe(probeObject), maxDistance(maxDist) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Body* b = bodyOf(obj);
            if (!(b && (layerMask & (1u << b->layer)) && (includeTriggers || !b->trigger)))
                return false;
            if (!remember) return true;
            // The same two shapes at the same two poses meet as they did.
            const btTransform& pose = obj->getWorldTransform();
            if (before) {
                auto it =
                    std::lower_bound(before->begin(), before->end(), b->id,
                                     [](const ProbeMemo& m, BodyId id) { return m.other < id; });
                if (it != before->end() && it->other == b->id && samePose(it->otherPose, pose)) {
                    now.push_back(*it);
                    return false;
                }
            }
            now.push_back({b->id, pose, false, 0, {}});
            return true;
        }

        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            float d = cp.getDistance();
            if (d > maxDistance) return 0;
            const btCollisionObject* obj = w0->getCollisionObject() == probe
                                               ? w1->getCollisionObject()
                                               : w0->getCollisionObject();
            const Body* b = bodyOf(obj);
            if (!b) return 0;
            Vec3 point = toEng((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
            auto [it, added] = found.try_emplace(b->id, d, point);
            if (!added && d < it->second.first) it->second = {d, point};
            return 0;
        }
    };

    // The trigger overlaps and the touching body pairs as they are now.
    void contactsNow(PairList& triggers, PairList& collisions) {
        triggers.clear();
        collisions.clear();
        for (Body* trigger : triggerBodies) {
            Body& b = *trigger;
            const BodyId id = b.id;
            if (!b.enabled) continue;
            // A trigger holds what reaches into it, not what merely touches its surface.
            OverlapProbe probe(b.rigid.get(), -1e-5f);
            const btTransform& pose = b.rigid->getWorldTransform();
            probe.remember = true;
            if (b.probed && samePose(b.probedPose, pose)) probe.before = &b.memo;
            probe.now.swap(spareMemo);
            probe.now.clear();
            world.contactTest(b.rigid.get(), probe);
            for (ProbeMemo& m : probe.now) {
                auto it = probe.found.find(m.other);
                if (it == probe.found.end()) continue;
                m.hit = true;
                m.distance = it->second.first;
                m.point = it->second.second;
            }
            std::sort(probe.now.begin(), probe.now.end(),
                      [](const ProbeMemo& l, const ProbeMemo& r) { return l.other < r.other; });
            for (const ProbeMemo& m : probe.now)
                if (m.hit) triggers.push_back({{id, m.other}, m.point});
            b.probed = true;
            b.probedPose = pose;
            b.memo.swap(probe.now);
            spareMemo.swap(probe.now);
        }
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const Body* a = bodyOf(m->getBody0());
            const Body* b = bodyOf(m->getBody1());
            if (!a || !b || a->trigger || b->trigger || m->getNumContacts() == 0) continue;
            Pair key = std::minmax(a->id, b->id);
            int deepest = 0;
            for (int p = 1; p < m->getNumContacts(); ++p)
                if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance())
                    deepest = p;
            const btManifoldPoint& cp = m->getContactPoint(deepest);
            if (!holds(collisionPairs, key) && cp.getDistance() > kTouchDistance) continue;
            collisions.push_back(
                {key, toEng((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f)});
        }
        settle(triggers);
        settle(collisions);
    }

    void reportChanges(PairList& before, PairList& now, ContactEvent::Kind exitKind,
                       ContactEvent::Kind enterKind) {
        for (const PairPoint& p : before)
            if (!holds(now, p.pair))
                events.push_back({exitKind, p.pair.first, p.pair.second, p.point});
        for (const PairPoint& p : now)
            if (!holds(before, p.pair))
                events.push_back({enterKind, p.pair.first, p.pair.second, p.point});
        before.swap(now);
    }

    // A kinematic body jumps to its new pose but pushes what it meets with the velocity of
    // the move over the whole step, so a platform moved every frame carries its load.
    void startKinematicMoves(float stepTime) {
        for (Body* b : movedBodies)
            btTransformUtil::calculateVelocity(b->poseAtLastStep, b->rigid->getWorldTransform(),
                                               stepTime, b->moveLinear, b->moveAngular);
    }

    // Bullet takes a kinematic body's velocity from its previous pose, so put that pose
    // one substep of the move back.
    void setKinematicPreviousPoses() {
        for (Body* b : movedBodies) {
            btTransform previous;
            btTransformUtil::integrateTransform(b->rigid->getWorldTransform(), -b->moveLinear,
                                                -b->moveAngular, kSubstep, previous);
            b->rigid->setInterpolationWorldTransform(previous);
        }
    }

    void substep() {
        setKinematicPreviousPoses();
        world.stepSimulation(kSubstep, 0);
        // Bullet sizes the bounding boxes before its solver runs, and a body the solver
        // pushed may have left its box; queries and trigger probes need them as they are.
        world.updateAabbs();
        contactsNow(triggersNow, collisionsNow);
        size_t first = events.size();
        reportChanges(triggerPairs, triggersNow, ContactEvent::Kind::TriggerExit,
                      ContactEvent::Kind::TriggerEnter);
        reportChanges(collisionPairs, collisionsNow, ContactEvent::Kind::CollisionExit,
                      ContactEvent::Kind::CollisionEnter);
        sortEvents(events.begin() + static_cast<std::ptrdiff_t>(first), events.end());
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::add(const BodyDesc& desc) {
    Impl::validate(desc);
    BodyId id = impl_->nextId++;
    Impl::Body& b = impl_->bodies[id];
    b.id = id;
    b.shape = desc.shape;
    b.centerOffset = desc.centerOffset;
    b.layer = desc.layer;
    b.trigger = desc.trigger;
    b.dynamic = !desc.kinematic && desc.mass > 0;
    b.collisionShape = Impl::makeShape(desc.shape);

    float mass = b.dynamic ? desc.mass : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (b.dynamic) b.collisionShape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.collisionShape.get(), inertia);
    info.m_startWorldTransform = Impl::bodyTransform(b, desc.position, desc.rotation.normalized());
    info.m_angularDamping = kAngularDamping;
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&b);
    int flags = b.rigid->getCollisionFlags();
    if (desc.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.rigid->setActivationState(DISABLE_DEACTIVATION);
    }
    if (desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.rigid->setCollisionFlags(flags);
    if (!desc.useGravity) {
        // The world gives every body its gravity when added, unless the body opts out.
        b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.rigid->setGravity(btVector3(0, 0, 0));
    }
    impl_->addToWorld(b);
    if (b.dynamic) impl_->dynamicBodies.push_back(&b);
    if (b.trigger) impl_->triggerBodies.push_back(&b);  // ids only grow: still by id
    return id;
}

void PhysicsWorld::remove(BodyId id) {
    Impl::Body* b = impl_->find(id);
    if (!b) return;
    setEnabled(id, false);
    auto& dyn = impl_->dynamicBodies;
    dyn.erase(std::remove(dyn.begin(), dyn.end(), b), dyn.end());
    auto& triggers = impl_->triggerBodies;
    triggers.erase(std::remove(triggers.begin(), triggers.end(), b), triggers.end());
    impl_->bodies.erase(id);
}

bool PhysicsWorld::contains(BodyId id) const {
    return impl_->find(id) != nullptr;
}

void PhysicsWorld::setPose(BodyId id, Vec3 position, Quat rotation) {
    Impl::Body* b = impl_->find(id);
    if (!b || !finite(position) || !finite(rotation)) return;
    {  // as position(id) and rotation(id) give them
        const btTransform& now = b->rigid->getWorldTransform();
        const Quat turn = toEng(now.getRotation());
        if (sameQuat(rotation, turn) &&
            position == toEng(now.getOrigin()) - turn.rotate(b->centerOffset))
            return;
    }
    btTransform t = Impl::bodyTransform(*b, position, rotation.normalized());
    if (!b->enabled) {
        b->rigid->setWorldTransform(t);
        b->rigid->setInterpolationWorldTransform(t);
        return;
    }
    // Around where it was, then where it is; a move within its broadphase box with nothing
    // near that box leaves nothing to wake at either end.
    const bool clearBefore = !b->dynamic && impl_->wakeAround(*b);
    if (b->rigid->isKinematicObject() && !b->moved) {
        b->moved = true;
        impl_->movedBodies.push_back(b);
        b->poseAtLastStep = b->rigid->getWorldTransform();
    }
    b->rigid->setWorldTransform(t);
    if (!b->rigid->isKinematicObject()) b->rigid->setInterpolationWorldTransform(t);
    const bool boxMoved = impl_->refreshBox(*b);
    if (b->dynamic)
        b->rigid->activate(true);
    else if (!clearBefore || boxMoved)
        impl_->wakeAround(*b);
}

Vec3 PhysicsWorld::position(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    if (!b) return {};
    const btTransform& t = b->rigid->getWorldTransform();
    return toEng(t.getOrigin()) - toEng(t.getRotation()).rotate(b->centerOffset);
}

Quat PhysicsWorld::rotation(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b ? toEng(b->rigid->getWorldTransform().getRotation()) : Quat{};
}

ShapeKind PhysicsWorld::shapeKind(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b ? b->shape.kind : ShapeKind::Box;
}

bool PhysicsWorld::isTrigger(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b && b->trigger;
}

int PhysicsWorld::layer(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b ? b->layer : 0;
}

void PhysicsWorld::setLayer(BodyId id, int layer) {
    checkLayer(layer, "PhysicsWorld::setLayer");
    if (Impl::Body* b = impl_->find(id)) b->layer = layer;
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    Impl::Body* b = impl_->find(id);
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    if (enabled) {
        impl_->addToWorld(*b);
        return;
    }
    impl_->wakeAround(*b);
    impl_->dropPairsOf(id);
    impl_->world.removeRigidBody(b->rigid.get());
    if (b->moved) {
        b->moved = false;
        auto& moved = impl_->movedBodies;
        moved.erase(std::remove(moved.begin(), moved.end(), b), moved.end());
    }
    b->rigid->setInterpolationWorldTransform(b->rigid->getWorldTransform());
}

bool PhysicsWorld::enabled(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b && b->enabled;
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b ? toEng(b->rigid->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::setVelocity(BodyId id, Vec3 velocity) {
    Impl::Body* b = impl_->find(id);
    if (!b || !b->dynamic || !finite(velocity)) return;
    b->rigid->activate(true);
    b->rigid->setLinearVelocity(toBt(velocity));
}

void PhysicsWorld::applyImpulse(BodyId id, Vec3 impulse) {
    Impl::Body* b = impl_->find(id);
    if (!b || !b->dynamic || !b->enabled || !finite(impulse)) return;
    b->rigid->activate(true);
    b->rigid->applyCentralImpulse(toBt(impulse));
}

void PhysicsWorld::addExplosionForce(BodyId id, float force, Vec3 center, float radius,
                                     float upwardsModifier) {
    Impl::Body* b = impl_->find(id);
    if (!b || !b->dynamic || !b->enabled) return;
    if (!finite(force) || !finite(center) || !finite(radius) || !finite(upwardsModifier)) return;
    Vec3 mass = toEng(b->rigid->getCenterOfMassPosition());
    float d = distance(center, mass);
    if (!(d < radius)) return;
    // Lowering the source tilts the push upwards, which throws things into the air.
    Vec3 dir = (mass - (center - Vec3{0, upwardsModifier, 0})).normalized();
    if (dir.length() == 0) dir = {0, 1, 0};
    applyImpulse(id, dir * (force * (1 - d / radius)));
}

void PhysicsWorld::step(float dt) {
    if (!(dt > 0) || !finite(dt)) return;
    Impl& w = *impl_;
    w.accumulator += dt;
    int substeps = 0;
    // The small allowance keeps sums of frame times like 1/60 from losing a substep to
    // rounding.
    while (w.accumulator + 1e-6 >= kSubstep && substeps < kMaxSubsteps) {
        w.accumulator -= kSubstep;
        ++substeps;
    }
    if (w.accumulator >= kSubstep) w.accumulator = 0;  // a hitch: drop what is left
    if (substeps == 0) return;
    w.startKinematicMoves(substeps * kSubstep);
    for (int i = 0; i < substeps; ++i)
        w.substep();
    for (Impl::Body* b : w.movedBodies)
        b->moved = false;
    w.movedBodies.clear();
}

std::vector<ContactEvent> PhysicsWorld::takeEvents() {
    return std::exchange(impl_->events, {});
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers) const {
    Vec3 dir = direction.normalized();
    if (!finite(origin) || !finite(dir) || dir.length() == 0 || !(maxDistance > 0))
        return std::nullopt;
    maxDistance = std::min(maxDistance, kMaxRayDistance);

    // Bullet's ray test of convex shapes finds no surface for a ray that starts inside
    // the shape, which gives the rule that a cast from inside a body passes out of it. Its
    // search for that surface is long, though, and the player's rays all start in its capsule:
    // a body the ray starts well inside of is passed without asking.
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        uint32_t mask;
        bool triggers;
        Closest(const btVector3& from, const btVector3& to, uint32_t m, bool t)
            : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const Impl::Body* b = Impl::bodyOf(obj);
            return b && (mask & (1u << b->layer)) && (triggers || !b->trigger) &&
                   !deepInside(b->shape, obj->getWorldTransform().invXform(m_rayFromWorld));
        }
    };
    btVector3 from = toBt(origin);
    btVector3 to = toBt(origin + dir * maxDistance);
    Closest cb(from, to, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    RayHit hit;
    hit.body = Impl::bodyOf(cb.m_collisionObject)->id;
    hit.point = toEng(cb.m_hitPointWorld);
    hit.normal = toEng(cb.m_hitNormalWorld).normalized();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

std::vector<BodyId> PhysicsWorld::overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                bool includeTriggers) const {
    if (!finite(center) || !(radius > 0) || !finite(radius)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probeObject;
    probeObject.setCollisionShape(&sphere);
    probeObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    Impl::OverlapProbe probe(&probeObject, 0.0f);
    probe.layerMask = layerMask;
    probe.includeTriggers = includeTriggers;
    impl_->world.contactTest(&probeObject, probe);
    std::vector<BodyId> ids;
    for (auto& [id, hit] : probe.found)
        ids.push_back(id);
    return ids;
}

}  // namespace eng
