#include "eng/kits/CreatureAI.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "eng/Collider.h"
#include "eng/Engine.h"
#include "eng/Scene.h"
#include "eng/SceneObject.h"
#include "eng/Text.h"
#include "eng/kits/KitHooks.h"

namespace eng::kits {

namespace {
constexpr float kWanderShare = 0.3f;     // of the chase speed
constexpr float kWanderTurnSeconds = 3;  // a new heading this often
// How far a wanderer strays from where it began to wander: headings alone are a random walk
// that, given a few minutes, takes it off the level's ground, where no one finds it and a
// level that counts kills can no longer be cleared.
constexpr float kWanderLeash = 20;
constexpr float kCombatTextHeight = 2;    // metres above the creature
constexpr double kCombatTextSeconds = 1;  // how long a number stays
constexpr float kDeathWaitSeconds = 2;
constexpr float kPersonalSpace = 1.2f;  // metres kept between two living creatures
constexpr float kPartingRate = 6;       // share of the overlap undone per second
// A squared distance surely beyond personal space, whatever the rounding.
constexpr float kBeyondPersonalSpace = kPersonalSpace * kPersonalSpace * 1.001f;
constexpr float kReachSlack = 1e-3f;  // a chase that ends at the attack distance is there

// Creatures keep apart from those within kPersonalSpace. They are kept in a grid of cells
// this wide, filled once a frame; a creature that moves itself is put in its new cell at once.
// A cell twice the personal space leaves a creature moved by other code a metre of slack
// within the frame before a neighbour could miss it.
constexpr float kCellSize = 2 * kPersonalSpace;

// Cells are numbered by whole cell widths, clamped far below this; a creature at no finite
// place gets a cell of its own that no search reaches.
constexpr uint64_t kNowhere = (uint64_t{0x80000000u} << 32) | 0x80000000u;
// A number no cell has (its widths lie beyond the clamp): an unused slot of the grid.
constexpr uint64_t kNoCell = (uint64_t{0x40000000u} << 32) | 0x40000000u;

// The grid's cells by number: every creature looks up the nine around it in every frame, so
// a table whose slots a multiply and a shift find, where the standard map divides by a prime
// on every look-up. Cells are only added; the crowd empties the table when it holds far more
// than the crowd uses.
class CellTable {
public:
    std::vector<CreatureAI*>* find(uint64_t cell) {
        if (slots_.empty()) return nullptr;
        for (size_t i = slotOf(cell);; i = (i + 1) & mask_) {
            if (slots_[i].cell == cell) return &slots_[i].members;
            if (slots_[i].cell == kNoCell) return nullptr;
        }
    }
    std::vector<CreatureAI*>& operator[](uint64_t cell) {
        if (std::vector<CreatureAI*>* found = find(cell)) return *found;
        if (2 * (used_ + 1) > slots_.size()) grow();
        size_t i = slotOf(cell);
        while (slots_[i].cell != kNoCell)
            i = (i + 1) & mask_;
        slots_[i].cell = cell;
        ++used_;
        return slots_[i].members;
    }
    size_t size() const { return used_; }
    void clear() {
        slots_.clear();
        used_ = 0;
    }

private:
    struct Slot {
        uint64_t cell = kNoCell;
        std::vector<CreatureAI*> members;
    };
    size_t slotOf(uint64_t cell) const {
        return static_cast<size_t>((cell * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        const size_t n = old.empty() ? 64 : 2 * old.size();
        slots_.resize(n);
        mask_ = n - 1;
        shift_ = 64 - std::countr_zero(n);
        used_ = 0;
        for (Slot& s : old)
            if (s.cell != kNoCell) (*this)[s.cell].swap(s.members);
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
    size_t mask_ = 0;
    int shift_ = 64;
};

// Every created creature in scene order, the grid of their cells, and the player they go for
// (looked up once a frame). A creature made during a frame joins at once, so those after it
// keep apart from it that same frame, as they did when every creature scanned the scene.
struct Crowd {
    std::vector<CreatureAI*> members;
    const Scene* scene = nullptr;
    uint64_t frame = 0;
    bool gridBuilt = false;
    CellTable cells;
    bool playerLooked = false;
    SceneObject* player = nullptr;
    // The capsule of the object last measured against (the player, every time), known by
    // address, id and component count: components are only ever added to an object.
    const SceneObject* capsuleOwner = nullptr;
    uint32_t capsuleOwnerId = 0;
    size_t capsuleOwnerComponents = 0;
    const CapsuleCollider* capsule = nullptr;
    // That capsule's axis in the world, worked out again only when its object's pose (the
    // stamp covers its scale too) or the capsule's own fields changed.
    struct Axis {
        const SceneObject* owner = nullptr;
        uint32_t ownerId = 0;
        const CapsuleCollider* capsule = nullptr;
        uint64_t pose = 0;
        struct Fields {
            Vec3 center;
            float radius = 0, height = 0;
        } fields;
        Shape shape;
        Vec3 centre, up;
        float half = 0;  // of the straight part
    } axis;
    // The neighbours within personal space of the creature being parted: reused by every
    // creature.
    struct Neighbour {
        uint64_t order;
        Vec3 away;
        float distance;
    };
    std::vector<Neighbour> near;
};
Crowd gCrowd;

uint64_t cellOf(const Vec3& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return kNowhere;
    // The whole cell widths below v, clamped: the clamp comes first (1e9 is a whole float,
    // so it gives the same), which leaves a truncation that only negative fractions correct.
    auto axis = [](float v) {
        const float widths = std::clamp(v / kCellSize, -1e9f, 1e9f);
        int32_t whole = static_cast<int32_t>(widths);
        if (widths < static_cast<float>(whole)) --whole;
        return static_cast<uint32_t>(whole);
    };
    return (uint64_t{axis(p.x)} << 32) | axis(p.z);
}

// The crowd of this frame: a new frame (or scene) clears the grid and the player.
Crowd& crowdOf(Engine& engine) {
    const Scene* scene = &engine.scene();
    const uint64_t frame = engine.time().frameCount();
    if (gCrowd.scene != scene || gCrowd.frame != frame) {
        gCrowd.scene = scene;
        gCrowd.frame = frame;
        gCrowd.gridBuilt = false;
        gCrowd.playerLooked = false;
        gCrowd.capsuleOwner = nullptr;
    }
    return gCrowd;
}

// Known for the frame only, like the player.
const CapsuleCollider* capsuleOf(Engine& engine, const SceneObject& o) {
    Crowd& crowd = crowdOf(engine);
    if (crowd.capsuleOwner != &o || crowd.capsuleOwnerId != o.id() ||
        crowd.capsuleOwnerComponents != o.components().size()) {
        crowd.capsuleOwner = &o;
        crowd.capsuleOwnerId = o.id();
        crowd.capsuleOwnerComponents = o.components().size();
        crowd.capsule = o.get<CapsuleCollider>();
    }
    return crowd.capsule;
}

// The axis of the capsule on o, as reachTo measures against it.
const Crowd::Axis& axisOf(const SceneObject& o, const CapsuleCollider& capsule) {
    Crowd::Axis& a = gCrowd.axis;
    const uint64_t pose = o.poseStamp();
    const Crowd::Axis::Fields fields{capsule.center, capsule.radius, capsule.height};
    // The fields bit for bit: a zero's sign reaches the creatures' headings.
    if (a.owner == &o && a.ownerId == o.id() && a.capsule == &capsule && a.pose == pose &&
        std::memcmp(&a.fields, &fields, sizeof fields) == 0)
        return a;
    a.owner = &o;
    a.ownerId = o.id();
    a.capsule = &capsule;
    a.pose = pose;
    a.fields = fields;
    a.shape = capsule.shape();
    const Quat turn = o.rotation();
    a.centre = o.position() + turn.rotate(capsule.center);
    a.up = turn.up();
    a.half = std::max(0.0f, a.shape.height / 2 - a.shape.radius);
    return a;
}

// The first active object tagged "Player", looked up again only when the one found earlier
// in the frame no longer answers to that.
SceneObject* playerOf(Engine& engine) {
    Crowd& crowd = crowdOf(engine);
    SceneObject* p = crowd.player;
    if (!crowd.playerLooked ||
        (p && (p->tag() != "Player" || p->destroyPending() || !p->activeInScene()))) {
        crowd.player = engine.findWithTag("Player");
        crowd.playerLooked = true;
    }
    return crowd.player;
}
}  // namespace

void CreatureAI::changeCell(uint64_t cell) {
    leaveCell();
    gCrowd.cells[cell].push_back(this);
    cell_ = cell;
    inGrid_ = true;
}

void CreatureAI::leaveCell() {
    if (!inGrid_) return;
    inGrid_ = false;
    if (std::vector<CreatureAI*>* v = gCrowd.cells.find(cell_))
        v->erase(std::remove(v->begin(), v->end(), this), v->end());
}

// The grid of this frame, brought up to date on its first use: creatures moved since they
// were last put in a cell change cells, the others stay where they are.
void CreatureAI::fillGrid() {
    Crowd& crowd = crowdOf(engine());
    if (crowd.gridBuilt) return;
    crowd.gridBuilt = true;
    // A crowd that wandered far starts afresh.
    if (crowd.cells.size() > 4 * crowd.members.size() + 64) {
        crowd.cells.clear();
        for (CreatureAI* c : crowd.members)
            c->inGrid_ = false;
    }
    for (CreatureAI* c : crowd.members)
        c->enterCell(cellOf(c->object().position()));
}

const std::vector<CreatureAI*>& CreatureAI::all() {
    return gCrowd.members;
}

void CreatureAI::onCreated() {
    auto& m = gCrowd.members;
    auto at = std::upper_bound(m.begin(), m.end(), order(),
                               [](uint64_t o, const CreatureAI* c) { return o < c->order(); });
    m.insert(at, this);
    // Joining a frame whose grid is filled: into its cell at once.
    if (gCrowd.gridBuilt && gCrowd.scene == &engine().scene() &&
        gCrowd.frame == engine().time().frameCount())
        enterCell(cellOf(object().position()));
}

void CreatureAI::onDestroyed() {
    leaveCell();
    auto& m = gCrowd.members;
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
    gCrowd.playerLooked = false;
    // The last creature gone (a scene or an engine torn down): nothing found this frame is
    // kept, since a later engine may put its scene and player at the same addresses.
    if (m.empty()) {
        gCrowd.scene = nullptr;
        gCrowd.player = nullptr;
        gCrowd.capsuleOwner = nullptr;
        gCrowd.axis.owner = nullptr;
    }
}

SceneObject* CreatureAI::target() const {
    SceneObject* player = playerOf(engine());
    if (!player || distance(player->position(), object().position()) > sightRange) return nullptr;
    return player;
}

void CreatureAI::onStarted() {
    wanderHeading_ = object().rotation().yaw();
    wanderTurnLeft_ = kWanderTurnSeconds;
    wanderHome_ = object().position();
    fillHealthBar();
}

void CreatureAI::fillHealthBar() {
    if (healthBar && maxHitPoints > 0)
        healthBar->fillAmount = std::clamp(float(hitPoints) / float(maxHitPoints), 0.0f, 1.0f);
}

void CreatureAI::onFrame() {
    if (dead()) return;
    if (hitPoints <= 0) {  // set to 0 by other code
        takeDamage(0);
        return;
    }
    const float dt = engine().time().frameTime();
    if (dt <= 0) return;
    cooldownLeft_ = std::max(0.0f, cooldownLeft_ - dt);
    act(dt);
    keepApart(dt);
}

void CreatureAI::act(float dt) {
    SceneObject* t = target();
    if (!t) {
        if (state_ != State::Wander) wanderHome_ = object().position();
        state_ = State::Wander;
        wander(dt);
        return;
    }
    const Reach reach = reachTo(*t);
    const Vec3 to = reach.point - object().position();
    if (reach.gap > attackRange + kReachSlack) {
        state_ = State::Chase;
        // Never closer than the attack distance, so it bites from there and the player's
        // camera stays out of its body.
        moveToward(reach.point, std::min(speed * dt, reach.gap - attackRange));
        return;
    }
    state_ = State::Attack;
    if (Vec3 flat{to.x, 0, to.z}; flat.length() > 1e-4f)
        object().setRotation(Quat::lookRotation(flat));
    if (cooldownLeft_ <= 1e-5f) {
        cooldownLeft_ = attackCooldown;
        if (DamageReceiver* r = findDamageReceiver(*t))
            r->receiveDamage(attackDamage, &object(), true);
    }
}

CreatureAI::Reach CreatureAI::reachTo(const SceneObject& t) const {
    const Vec3 here = object().position();
    const CapsuleCollider* capsule = capsuleOf(engine(), t);
    if (!capsule || !capsule->enabled()) {
        Vec3 to = t.position() - here;
        if (!flying) to.y = 0;
        return {t.position(), to.length()};
    }
    // The capsule's axis in the world: its centre, and half the straight part each way.
    const Crowd::Axis& a = axisOf(t, *capsule);
    Vec3 nearest;
    if (flying)
        nearest = a.centre + a.up * std::clamp(dot(here - a.centre, a.up), -a.half, a.half);
    else
        nearest = {a.centre.x, here.y, a.centre.z};  // ground creatures measure across the ground
    return {nearest, distance(here, nearest) - a.shape.radius};
}

void CreatureAI::moveToward(const Vec3& point, float step) {
    Vec3 to = point - object().position();
    if (!flying) to.y = 0;  // ground creatures stay on the ground they stand on
    float len = to.length();
    if (len < 1e-5f) return;
    Vec3 dir = to / len;
    object().translate(dir * std::min(step, len));
    if (Vec3 flat{dir.x, 0, dir.z}; flat.length() > 1e-4f)
        object().setRotation(Quat::lookRotation(flat));
}

// Creatures that come out of one spawn point, or close in on the player together, spread
// out instead of standing inside each other.
void CreatureAI::keepApart(float dt) {
    fillGrid();
    const Vec3 here = object().position();
    const uint64_t cell = cellOf(here);
    enterCell(cell);  // where its own step took it
    // The creatures of the cells around within personal space, in scene order: the pushes add
    // up as they always did.
    std::vector<Crowd::Neighbour>& near = gCrowd.near;
    near.clear();
    const bool level = !flying;
    if (cell != kNowhere) {
        const auto cx = static_cast<uint32_t>(cell >> 32), cz = static_cast<uint32_t>(cell);
        for (uint32_t dx : {~0u, 0u, 1u})
            for (uint32_t dz : {~0u, 0u, 1u}) {
                const std::vector<CreatureAI*>* members =
                    gCrowd.cells.find((uint64_t{cx + dx} << 32) | uint32_t(cz + dz));
                if (!members) continue;
                for (const CreatureAI* other : *members) {
                    Vec3 away = here - other->object().position();
                    if (level) away.y = 0;
                    // Most are well beyond: no square root, nor a look at their state.
                    const float squared = away.x * away.x + away.y * away.y + away.z * away.z;
                    if (squared > kBeyondPersonalSpace) continue;
                    if (other == this || other->dead() || !other->live()) continue;
                    const float d = std::sqrt(squared);  // as away.length()
                    if (!(d >= kPersonalSpace)) near.push_back({other->order(), away, d});
                }
            }
    }
    std::sort(near.begin(), near.end(), [](const Crowd::Neighbour& a, const Crowd::Neighbour& b) {
        return a.order < b.order;
    });
    Vec3 push;
    for (const Crowd::Neighbour& n : near) {
        Vec3 away = n.away;
        // Two on the very same spot part along headings of their own.
        if (n.distance < 1e-4f)
            away = Quat::fromYawPitchRoll(float((object().id() * 97u) % 360u), 0).forward();
        push += away.normalized() * (kPersonalSpace - n.distance);
    }
    if (push.length() > 0) {
        SceneObject* t = target();
        const float gapBefore = t ? reachTo(*t).gap : 0;
        object().translate(push * std::min(1.0f, kPartingRate * dt));
        // A crowd closing in does not press one of its own into the player's body: the push
        // leaves it at its attack distance, or where it was when already nearer.
        if (t) {
            const Reach now = reachTo(*t);
            const float least = std::min(attackRange, gapBefore);
            Vec3 out = object().position() - now.point;
            if (!flying) out.y = 0;
            if (now.gap < least && out.length() > 1e-4f)
                object().translate(out.normalized() * (least - now.gap));
        }
        enterCell(cellOf(object().position()));
    }
}

void CreatureAI::wander(float dt) {
    // Headings come from the object's id, not the run's random source, so that wandering
    // creatures do not change the numbers the game draws.
    wanderTurnLeft_ -= dt;
    if (wanderTurnLeft_ <= 0) {
        wanderTurnLeft_ = kWanderTurnSeconds;
        wanderHeading_ = float((object().id() * 137u + uint32_t(wanderHeading_) * 7u) % 360u);
    }
    Vec3 dir = Quat::fromYawPitchRoll(wanderHeading_, 0).forward();
    Vec3 home = wanderHome_ - object().position();
    if (!flying) home.y = 0;
    if (home.length() > kWanderLeash) dir = home.normalized();  // back toward where it began
    moveToward(object().position() + dir, speed * kWanderShare * dt);
}

void CreatureAI::takeDamage(int amount) {
    if (dead()) return;
    if (amount > 0) {
        hitPoints -= amount;
        if (showCombatText && combatText) {
            showDamageNumber(amount);
            kitHooks().creatureDamageShown(*this, amount);
        }
    }
    if (hitPoints > 0) {
        fillHealthBar();
        return;
    }
    state_ = State::Dead;
    // The body no longer stops shots or the player while it waits to be removed.
    switchOffColliders(object());
    startRoutine(dying());
}

void CreatureAI::switchOffColliders(SceneObject& o) {
    for (Collider* c : o.getAll<Collider>())
        c->setEnabled(false);
    for (SceneObject* child : o.children())
        switchOffColliders(*child);
}

void CreatureAI::receiveDamage(float amount, SceneObject*, bool) {
    takeDamage(wholeDamage(amount));
}

void CreatureAI::showDamageNumber(int amount) {
    SceneObject* number = engine().instantiate(
        *combatText, object().position() + Vec3{0, kCombatTextHeight, 0}, Quat::identity());
    if (!number) return;
    if (Text* text = number->getInChildren<Text>()) text->text = std::to_string(amount);
    engine().destroy(number, kCombatTextSeconds);
}

Routine CreatureAI::dying() {
    if (healthBar) {
        // A bar on the creature's own object is switched off rather than hiding the creature.
        if (&healthBar->object() == &object())
            healthBar->setEnabled(false);
        else
            healthBar->object().setActive(false);
    }
    kitHooks().creatureDying(*this);
    co_await WaitSeconds{kDeathWaitSeconds};
    engine().destroy(&object());
}

void CreatureAI::dumpState(nlohmann::json& entry) const {
    Component::dumpState(entry);
    entry["hit_points"] = hitPoints;
}

}  // namespace eng::kits
