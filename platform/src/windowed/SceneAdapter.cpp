#include "SceneAdapter.h"

#include <algorithm>
#include <charconv>

#include "Mat4.h"
#include "SimpleModels.h"
#include "eng/Camera.h"
#include "eng/Collider.h"
#include "eng/Engine.h"
#include "eng/Renderable.h"
#include "eng/UiAnimation.h"
#include "eng/Widgets.h"
#include "eng/kits/CreatureAI.h"
#include "eng/kits/EffectFlash.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/NpcHealth.h"
#include "eng/kits/PlayerWeapon.h"
#include "eng/kits/ScorePopup.h"

namespace eng::windowed {
namespace {

Colour colourOf(const Color& c, float alpha = 1) {
    return {c.r, c.g, c.b, c.a * alpha};
}

Vec3 times(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// The object's scale in the world: its own times every parent's, axis by axis.
Vec3 worldScale(const SceneObject& o) {
    Vec3 s = o.localScale();
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        s = times(s, p->localScale());
    return s;
}

struct PrimitiveName {
    const char* name;
    Primitive kind;
};
constexpr PrimitiveName kPrimitives[] = {{"box", Primitive::Box},
                                         {"sphere", Primitive::Sphere},
                                         {"capsule", Primitive::Capsule},
                                         {"cylinder", Primitive::Cylinder},
                                         {"plane", Primitive::Plane}};

MeshDraw meshFor(const SceneObject& o, const Renderable& r) {
    MeshDraw d;
    d.kind = Primitive::Model;
    d.model = r.mesh;
    for (const PrimitiveName& p : kPrimitives)
        if (r.mesh == p.name) d.kind = p.kind;
    if (d.kind != Primitive::Model) d.model.clear();
    Vec3 scale = worldScale(o);
    d.rotation = o.rotation();
    d.position = o.position() + d.rotation.rotate(times(r.offset, scale));
    // A capsule's size is its full height, as its collider's is; the built-in one is 2 tall.
    Vec3 size = r.size;
    if (d.kind == Primitive::Capsule) size.y *= 0.5f;
    d.scale = times(scale, size);
    d.colour = colourOf(r.color);
    // A wide flat slab or plane is ground: it wears the ground's texture.
    d.textured = (d.kind == Primitive::Box || d.kind == Primitive::Plane) && d.scale.x >= 20 &&
                 d.scale.z >= 20 && d.scale.y <= 2;
    return d;
}

// A collider without a Renderable shows its shape in grey; trigger volumes stay invisible.
bool colliderShape(const SceneObject& o, MeshDraw& d) {
    const Collider* collider = nullptr;
    Vec3 size;
    for (const Collider* c : o.getAll<Collider>()) {
        if (!c->live() || c->isTrigger) continue;
        if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
            d.kind = Primitive::Box;
            size = box->size;
        } else if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
            d.kind = Primitive::Sphere;
            size = Vec3{1, 1, 1} * (sphere->radius * 2);
        } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
            // The built-in capsule is 2 units tall with radius 0.5.
            d.kind = Primitive::Capsule;
            size = {capsule->radius * 2, capsule->height * 0.5f, capsule->radius * 2};
        } else {
            continue;
        }
        collider = c;
        break;
    }
    if (!collider) return false;
    Vec3 scale = worldScale(o);
    d.rotation = o.rotation();
    d.position = o.position() + d.rotation.rotate(times(collider->center, scale));
    d.scale = times(scale, size);
    d.colour = {0.55f, 0.56f, 0.58f, 1};
    return true;
}

// How far a drawn shape reaches above its position, for an upright object.
float heightAbove(const MeshDraw& d) {
    auto halfHeight = [](Primitive kind) {
        if (kind == Primitive::Capsule) return 1.0f;  // the built-in capsule is 2 tall
        return kind == Primitive::Plane ? 0.0f : 0.5f;
    };
    if (d.kind != Primitive::Model) return halfHeight(d.kind) * d.scale.y;
    const SimpleModel* model = SimpleModels::find(d.model);
    float top = 0;
    if (model)
        for (const ModelPart& p : model->parts)
            top = std::max(top, p.offset.y + halfHeight(p.shape) * p.scale.y);
    return top * d.scale.y;
}

// A dead creature falls on its side in its first half second and then sinks and fades until
// it is removed two seconds after its death.
constexpr float kFallSeconds = 0.5f, kFadeStart = 0.6f, kFadeEnd = 2.0f;

void dyingLook(const SceneObject& o, float deadFor, MeshDraw& d) {
    float fall = std::clamp(deadFor / kFallSeconds, 0.0f, 1.0f);
    fall = 1 - (1 - fall) * (1 - fall);  // fast at first, settling
    Quat tip = Quat::axisAngle(o.rotation().forward(), 85 * fall);
    Vec3 pivot = o.position();
    d.position = pivot + tip.rotate(d.position - pivot);
    d.rotation = tip * d.rotation;
    float fade = std::clamp((deadFor - kFadeStart) / (kFadeEnd - kFadeStart), 0.0f, 1.0f);
    d.position.y -= 0.6f * fade * std::max(0.3f, d.scale.y);
    d.colour.a *= 1 - fade;
    d.motion = 0;
}

// A creature stands on its object's position (a flyer hovers there), with its health bar
// just above the top of the body it is drawn with while it lives. `body` are the meshes its
// Renderables drew; without any it shows the model of its kind. Its legs walk while it moves
// and a flyer's wings beat; a dead one tips over, sinks and fades over the wait before it goes.
void addCreature(Engine& engine, const SceneObject& o, const kits::CreatureAI& creature,
                 size_t body, const ViewState* state, RenderFrame& frame,
                 std::vector<size_t>& flyerShadows) {
    Vec3 scale = worldScale(o);
    if (body == frame.meshes.size()) {
        MeshDraw d;
        d.kind = Primitive::Model;
        d.model = creature.flying ? "flying_creature" : "ground_creature";
        d.position = o.position();
        d.rotation = o.rotation();
        d.scale = scale;
        d.colour = creature.flying ? Colour{0.35f, 0.3f, 0.55f, 1} : Colour{0.45f, 0.36f, 0.3f, 1};
        frame.meshes.push_back(d);
    }
    using State = kits::CreatureAI::State;
    const bool walking = creature.state() == State::Chase || creature.state() == State::Wander;
    // Each creature a little out of step with the others.
    const float motion =
        static_cast<float>(engine.time().gameTime()) + static_cast<float>(o.id() % 17) * 0.37f;
    float deadFor = -1;
    if (creature.dead() && state)
        if (auto it = state->deadSeconds.find(o.id()); it != state->deadSeconds.end())
            deadFor = it->second;
    float top = o.position().y, reach = 0;
    for (size_t i = body; i < frame.meshes.size(); ++i) {
        MeshDraw& d = frame.meshes[i];
        top = std::max(top, d.position.y + heightAbove(d));
        reach = std::max(reach, 0.5f * std::max(d.scale.x, d.scale.z));
        if (creature.flying || walking) d.motion = motion;
        if (deadFor >= 0) dyingLook(o, deadFor, d);
    }
    if (deadFor < kFadeEnd) {
        BlobShadow shadow;
        shadow.position = o.position();
        if (creature.flying) flyerShadows.push_back(frame.shadows.size());
        shadow.radius = std::clamp(reach, 0.3f, 3.0f);
        shadow.strength = creature.flying ? 0.3f : 0.45f;
        if (deadFor > 0) shadow.strength *= std::max(0.0f, 1 - deadFor / kFadeEnd);
        frame.shadows.push_back(shadow);
    }
    if (creature.dead() || creature.maxHitPoints <= 0) return;
    HealthBar bar;
    bar.position = {o.position().x, top + 0.3f * scale.y, o.position().z};
    bar.fill = std::clamp(
        static_cast<float>(creature.hitPoints) / static_cast<float>(creature.maxHitPoints), 0.0f,
        1.0f);
    // In the colour of the creature's own bar image, over a dark backing.
    if (creature.healthBar) bar.fillColour = colourOf(creature.healthBar->color);
    bar.fillColour.a = 1;
    frame.bars.push_back(bar);
}

void addView(const SceneObject* view, const ViewState* state, RenderFrame& frame) {
    if (!view) return;
    const Camera* camera = view->get<Camera>();
    frame.camera.position = view->position();
    frame.camera.rotation = view->rotation();
    frame.camera.verticalFovDeg = camera->fieldOfView;
    frame.camera.nearPlane = camera->nearPlane;
    frame.camera.farPlane = camera->farPlane;
    if (state) {
        frame.camera.position.y += state->viewDrop;
        frame.camera.rotation = frame.camera.rotation * Quat::axisAngle({0, 0, 1}, state->viewRoll);
    }
}

bool isBelow(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

const SceneObject* viewObject(Engine& engine) {
    SceneObject* o = engine.find("Main Camera");
    if (o && o->get<Camera>()) return o;
    for (const auto& other : engine.scene().objects())
        if (auto* c = other->get<Camera>(); c && c->live()) return other.get();
    return nullptr;
}

// The look of the player's weapon in view, chosen by its object's name.
struct ViewModel {
    const char* weapon;
    const char* model;
    Colour colour;
};
const ViewModel kViewModels[] = {
    {"AK47", "rifle", {0.18f, 0.18f, 0.2f, 1}},
    {"Rifle", "rifle", {0.18f, 0.18f, 0.2f, 1}},
    {"M1911", "pistol", {0.36f, 0.37f, 0.41f, 1}},
    {"Pistol", "pistol", {0.36f, 0.37f, 0.41f, 1}},
    {"Knife", "knife", {0.22f, 0.2f, 0.18f, 1}},
    {"Frag Grenade", "grenade", {0.24f, 0.33f, 0.18f, 1}},
    {"RocketLauncher", "rocket_launcher", {0.3f, 0.36f, 0.22f, 1}},
    {"Chainsaw", "chainsaw", {0.9f, 0.45f, 0.08f, 1}},
    {"Shotgun", "shotgun", {0.2f, 0.19f, 0.2f, 1}},
    {"Thumper", "thumper", {0.28f, 0.3f, 0.26f, 1}},
    {"Revolver", "revolver", {0.55f, 0.56f, 0.6f, 1}},
};

std::string withoutClone(std::string name);

// The weapon's look in view, by its object's name; a plain gun for any other name.
ViewModel viewModelFor(const SceneObject& weapon) {
    const std::string name = withoutClone(weapon.name());
    for (const ViewModel& v : kViewModels)
        if (name == v.weapon) return v;
    return {"", "weapon", {0.25f, 0.25f, 0.28f, 1}};
}

std::string withoutClone(std::string name) {
    const std::string clone = "(Clone)";
    while (name.size() >= clone.size() &&
           name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.erase(name.size() - clone.size());
    return name;
}

// The player's weapon shows as the model of its kind where the scene holds it in front of
// the camera; a weapon that sits elsewhere is held at the lower right of the view. Kick,
// reload dip and switch come from the view state, in the camera's own axes.
MeshDraw weaponFor(const SceneObject& weapon, const SceneObject* view, const CameraView& cam,
                   const ViewState* state) {
    MeshDraw d;
    d.kind = Primitive::Model;
    const ViewModel look = viewModelFor(weapon);
    d.model = look.model;
    d.colour = look.colour;
    if (state && !state->weaponModel.empty()) d.model = state->weaponModel;
    d.scale = {0.7f, 0.7f, 0.7f};
    d.inFront = true;  // a creature close by must not cut through it
    if (view && &weapon != view && isBelow(&weapon, view)) {
        d.position = weapon.position();
        d.rotation = weapon.rotation();
    } else {
        d.rotation = cam.rotation * Quat::fromYawPitchRoll(-3, 2);
        d.position = cam.position + cam.rotation.right() * 0.2f + cam.rotation.up() * -0.17f +
                     cam.rotation.forward() * 0.5f;
    }
    if (state) {
        const Vec3& o = state->weaponOffset;
        d.position = d.position + cam.rotation.right() * o.x + cam.rotation.up() * o.y +
                     cam.rotation.forward() * o.z;
        d.rotation = d.rotation * Quat::fromYawPitchRoll(0, state->weaponPitch);
    }
    return d;
}

// A body standing on the ground that casts a blob: not the ground itself, nothing flat.
void addShadowOf(const MeshDraw& d, float top, RenderFrame& frame) {
    if (d.textured || d.inFront || d.kind == Primitive::Plane || d.model == "spawn_point") return;
    float radius = 0.55f * std::max(d.scale.x, d.scale.z);
    if (top - d.position.y < 0.3f || radius > 4) return;
    frame.shadows.push_back({{d.position.x, d.position.y, d.position.z}, radius, 0.35f});
}

const kits::EffectFlash* liveFlash(const SceneObject& o) {
    for (const kits::EffectFlash* f : o.getAll<kits::EffectFlash>())
        if (f->live()) return f;
    return nullptr;
}

// An explosion: a bright ball that swells fast, then fades, over the effect's time.
MeshDraw flashFor(const SceneObject& o, const kits::EffectFlash& flash) {
    const float p = flash.progress();
    const float grow = 1 - (1 - p) * (1 - p) * (1 - p);
    MeshDraw d;
    d.kind = Primitive::Sphere;
    d.position = o.position();
    d.scale = Vec3{1, 1, 1} * (2 * flash.maxRadius * (0.15f + 0.85f * grow));
    d.colour = {1.0f, 0.85f - 0.45f * p, 0.35f - 0.3f * p, 1 - p};
    if (const Renderable* r = o.get<Renderable>())
        d.colour = {r->color.r, r->color.g * (1 - 0.5f * p), r->color.b * (1 - 0.7f * p), 1 - p};
    d.unlit = true;
    return d;
}

void addObjects(Engine& engine, const SceneObject* view, const ViewState* state,
                RenderFrame& frame) {
    float groundTop = 0;
    bool groundFound = false;
    std::vector<size_t> flyerShadows, bodyShadows;
    for (const auto& o : engine.scene().objects()) {
        if (!o->activeInScene()) continue;
        bool armed = false;
        for (const kits::PlayerWeapon* w : o->getAll<kits::PlayerWeapon>())
            armed = armed || (w->live() && w->haveWeapon);
        if (armed) {
            frame.meshes.push_back(weaponFor(*o, view, frame.camera, state));
            continue;
        }
        const size_t first = frame.meshes.size();
        if (const kits::EffectFlash* flash = liveFlash(*o)) {
            frame.meshes.push_back(flashFor(*o, *flash));
            continue;
        }
        for (const Renderable* r : o->getAll<Renderable>())
            if (r->live()) frame.meshes.push_back(meshFor(*o, *r));
        const bool drawn = frame.meshes.size() > first;
        const kits::CreatureAI* creature = o->get<kits::CreatureAI>();
        if (creature && creature->live()) {
            addCreature(engine, *o, *creature, first, state, frame, flyerShadows);
            continue;
        }
        // The body that carries the camera would only hide the view.
        MeshDraw shape;
        if (!drawn && !isBelow(view, o.get()) && colliderShape(*o, shape))
            frame.meshes.push_back(shape);
        for (size_t i = first; i < frame.meshes.size(); ++i) {
            const MeshDraw& d = frame.meshes[i];
            if (d.textured && !groundFound) {
                groundTop = d.position.y + (d.kind == Primitive::Box ? d.scale.y * 0.5f : 0);
                groundFound = true;
            }
            // Bodies hang from their position or stand on it; the blob goes where they meet
            // the ground, found once the whole scene is seen.
            size_t before = frame.shadows.size();
            addShadowOf(d, d.position.y + heightAbove(d), frame);
            if (frame.shadows.size() > before) bodyShadows.push_back(before);
        }
    }
    for (size_t i : flyerShadows)
        frame.shadows[i].position.y = groundTop;
    for (size_t i : bodyShadows)
        frame.shadows[i].position.y = groundTop;
}

template <class T>
const T* liveOne(const SceneObject& o) {
    for (const T* c : o.getAll<T>())
        if (c->live()) return c;
    return nullptr;
}
const Image* liveImage(const SceneObject& o) {
    return liveOne<Image>(o);
}
const Button* liveButton(const SceneObject& o) {
    return liveOne<Button>(o);
}

// The rectangle of the object or of its farthest ancestor that has one.
const ScreenRect* outermostRect(const SceneObject& o) {
    const ScreenRect* outer = nullptr;
    for (const SceneObject* p = &o; p; p = p->parent())
        if (const ScreenRect* r = liveOne<ScreenRect>(*p)) outer = r;
    return outer;
}

// The panel or dialog the object sits on: the nearest shown picture with a rectangle above it.
const SceneObject* panelOf(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (liveOne<ScreenRect>(*p) && liveImage(*p)) return p;
    return nullptr;
}
bool onPanel(const SceneObject& o) {
    return panelOf(o) != nullptr;
}

// How a group of widgets (a CanvasGroup on the object or a parent) fades and locks them.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
};

GroupState groupOf(const SceneObject& o) {
    GroupState g;
    for (const SceneObject* p = &o; p; p = p->parent())
        for (const CanvasGroup* group : p->getAll<CanvasGroup>())
            if (group->live()) {
                g.alpha *= group->alpha;
                g.interactable = g.interactable && group->interactable;
            }
    return g;
}

class WidgetBuilder {
public:
    WidgetBuilder(RenderFrame& frame, int width, int height, bool inPlay, std::string spritesDir)
        : frame_(frame),
          width_(static_cast<float>(width)),
          height_(static_cast<float>(height)),
          inPlay_(inPlay),
          spritesDir_(std::move(spritesDir)) {}

    void add(const Component& c) {
        const SceneObject& o = c.object();
        const UiPlacement anim = uiPlacement(o);
        if (!anim.shown) return;
        GroupState group = groupOf(o);
        group.interactable = group.interactable && anim.takesInput;
        WidgetDraw w;
        w.id = SceneAdapter::widgetId(c);
        if (auto* t = dynamic_cast<const Text*>(&c)) {
            w.kind = WidgetKind::Label;
            w.text = t->text;
            w.fontSize = static_cast<float>(t->fontSize);
            w.colour = colourOf(t->color, group.alpha);
            w.align = TextAlign::Centre;
        } else if (auto* i = dynamic_cast<const Image*>(&c)) {
            if (liveButton(o)) return;  // the button shows it as its face
            w.kind = WidgetKind::Image;
            w.colour = colourOf(i->color, group.alpha);
            w.fill = i->filled ? std::clamp(i->fillAmount, 0.0f, 1.0f) : 1;
            w.backColour.a *= group.alpha;
            if (!i->sprite.empty()) w.sprite = spritesDir_ + i->sprite + ".png";
        } else if (auto* b = dynamic_cast<const Button*>(&c)) {
            w.kind = WidgetKind::Button;
            w.text = b->label;
            w.interactable = b->interactable && group.interactable;
            w.focusable = anim.takesInput && (!inPlay_ || onPanel(o));
            w.colour.a = group.alpha;
            w.backColour = {0.16f, 0.32f, 0.62f, 0.92f * group.alpha};
            // A button with a picture of its own is that picture, not a plain face.
            if (const Image* picture = liveImage(o))
                w.backColour = colourOf(picture->color, group.alpha);
        } else if (auto* t2 = dynamic_cast<const Toggle*>(&c)) {
            w.kind = WidgetKind::Toggle;
            w.text = t2->label;
            w.on = t2->isOn();
            w.interactable = t2->interactable && group.interactable;
            w.focusable = anim.takesInput && (!inPlay_ || onPanel(o));
            w.colour.a = group.alpha;
        } else if (auto* s = dynamic_cast<const Slider*>(&c)) {
            w.kind = WidgetKind::Slider;
            w.value = s->value();
            w.minValue = s->minValue;
            w.maxValue = s->maxValue;
            w.interactable = s->interactable && group.interactable;
            w.focusable = anim.takesInput && (!inPlay_ || onPanel(o));
            w.colour = {0.3f, 0.6f, 0.95f, group.alpha};
        } else {
            return;
        }
        place(o, w);
        w.offset = {w.offset.x + anim.offset.x, w.offset.y + anim.offset.y};
        frame_.widgets.push_back(std::move(w));
    }

private:
    void place(const SceneObject& o, WidgetDraw& w) {
        const ScreenRect* rect = o.get<ScreenRect>();
        const float scale = frame_.uiScale;
        if (!rect) {
            // Nowhere to put it: a column at the top-left keeps it visible.
            w.anchor = {0, 0};
            w.pivot = {0, 0};
            w.offset = {10, columnY_};
            w.size = {420, w.kind == WidgetKind::Label ? w.fontSize * 1.3f : 36};
            w.align = TextAlign::Left;
            columnY_ += w.size.y + 6;
            return;
        }
        w.anchor = {rect->anchorX, rect->anchorY};
        w.pivot = {0.5f, 0.5f};
        w.offset = {rect->x, rect->y};
        // Inside a panel, a widget keeps its place on the panel as laid out on the reference
        // screen, and moves and scales with the panel: the whole panel hangs from the outermost
        // rectangle's anchor. At the reference size this is where its own anchor puts it.
        if (const ScreenRect* outer = outermostRect(o); outer && outer != rect) {
            w.anchor = {outer->anchorX, outer->anchorY};
            w.offset = {
                (rect->anchorX - outer->anchorX) * SceneAdapter::kReferenceWidth + rect->x,
                (rect->anchorY - outer->anchorY) * SceneAdapter::kReferenceHeight + rect->y};
        }
        // The layer scales sizes by the HUD scale; relative sizes are already screen pixels.
        w.size = {rect->relativeWidth > 0 ? rect->relativeWidth * width_ / scale : rect->width,
                  rect->relativeHeight > 0 ? rect->relativeHeight * height_ / scale : rect->height};
    }

    RenderFrame& frame_;
    float width_, height_;
    bool inPlay_;             // a level with its player: only panel buttons take the pad's focus
    std::string spritesDir_;  // the content's sprites folder, ending in a slash
    float columnY_ = 10;
};

// The HUD's own crosshair, when a level has one.
constexpr const char* kCrosshair = "Crosshair";

// A widget on a creature or a human enemy (its health bar) belongs to the world, which draws a
// creature's above it; it is no part of the HUD (a soldier's bar drawn there would cover the
// level label).
bool onCreature(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->get<kits::CreatureAI>() || p->get<kits::NpcHealth>()) return true;
    return false;
}

// A text that belongs to no screen layout (no rectangle on it or above it, not under the
// "Canvas"): a number floating in the world, such as a creature's damage number.
bool inWorld(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (liveOne<ScreenRect>(*p) || p->name() == "Canvas") return false;
    return true;
}

// A floating text is drawn where its object is in the world, rising and fading over its
// first second.
void addWorldText(const SceneObject& o, const Text& t, const ViewState* state, RenderFrame& frame,
                  int width, int height) {
    auto at = projectToScreen(frame.camera, o.position(), width, height);
    if (!at || t.text.empty()) return;
    float age = 0;
    if (state)
        if (auto it = state->textSeconds.find(o.id()); it != state->textSeconds.end())
            age = it->second;
    float scale = frame.uiScale;
    WidgetDraw w;
    w.id = SceneAdapter::widgetId(t);
    w.kind = WidgetKind::Label;
    w.text = t.text;
    w.fontSize = static_cast<float>(t.fontSize) * 1.2f;
    w.colour = {1.0f, 0.92f, 0.35f, std::clamp(1.25f - age, 0.0f, 1.0f)};
    w.align = TextAlign::Centre;
    w.size = {160, w.fontSize * 1.4f};
    w.pivot = {0.5f, 0.5f};
    w.offset = {at->x / scale, at->y / scale - 50 * std::min(age, 1.5f)};
    frame.widgets.push_back(std::move(w));
}

// Score popups ("30 coins") rise and fade over their time: from where they were earned when
// the game gave a place (a dead creature's), else from the middle of the view, one above the
// other.
void addScorePopups(Engine& engine, RenderFrame& frame, int width, int height) {
    const double now = engine.time().gameTime();
    const float scale = frame.uiScale > 0 ? frame.uiScale : 1;
    int row = 0;
    for (const kits::ScorePopup& p : kits::scorePopups()) {
        const double age = now - p.gameTime;
        if (age < 0 || age >= kits::kScorePopupSeconds) continue;
        const float t = static_cast<float>(age / kits::kScorePopupSeconds);
        WidgetDraw w;
        w.id = "popup:" + std::to_string(row);
        w.kind = WidgetKind::Label;
        w.text = p.message;
        w.fontSize = 30;
        w.colour = {1.0f, 0.86f, 0.2f, 1 - t * t};
        w.align = TextAlign::Centre;
        w.pivot = {0.5f, 0.5f};
        w.size = {240, 42};
        if (p.placed) {
            auto at = projectToScreen(frame.camera, p.position + Vec3{0, 1.2f, 0}, width, height);
            if (!at) continue;
            w.offset = {at->x / scale, at->y / scale - 60 * t};
        } else {
            w.anchor = {0.5f, 0.4f};
            w.offset = {0, -60 * t - 44.0f * static_cast<float>(row)};
            ++row;
        }
        frame.widgets.push_back(std::move(w));
    }
}

void addWidgets(Engine& engine, RenderFrame& frame, int width, int height, const ViewState* state) {
    SceneObject* playerObject = engine.findWithTag("Player");
    WidgetBuilder builder(frame, width, height, playerObject != nullptr,
                          engine.contentDir() + "/sprites/");
    const kits::FirstPersonPlayer* player =
        playerObject ? playerObject->get<kits::FirstPersonPlayer>() : nullptr;
    const SceneObject* shownDialog = SceneAdapter::shownPanel(engine);
    for (const auto& o : engine.scene().objects()) {
        if (!o->activeInScene()) continue;
        if (!o->get<ScreenRect>() && onCreature(*o)) continue;
        // The window draws its own crosshair in the HUD's place (see build).
        if (o->name() == kCrosshair) continue;
        if (state && state->hiddenWidgets.count(o->id())) continue;
        const size_t first = frame.widgets.size();
        for (const auto& c : o->components()) {
            if (!c->live()) continue;
            if (auto* t = dynamic_cast<const Text*>(c.get()); t && inWorld(*o))
                addWorldText(*o, *t, state, frame, width, height);
            else
                builder.add(*c);
            // The player's health bar says what it is.
            if (player && c.get() == player->Health_bar && frame.widgets.size() > first) {
                WidgetDraw label = frame.widgets.back();
                label.id += ":label";
                label.kind = WidgetKind::Label;
                label.text = "HEALTH " + std::to_string(player->hitPoints);
                label.fontSize = std::clamp(label.size.y * 0.75f, 12.0f, 20.0f);
                label.colour = {1, 1, 1, label.colour.a};
                label.align = TextAlign::Centre;
                frame.widgets.push_back(std::move(label));
            }
        }
        // A dialog that comes up after the player's death fades in.
        if (state && state->panelFade < 1 && isBelow(o.get(), shownDialog))
            for (size_t i = first; i < frame.widgets.size(); ++i) {
                WidgetDraw& w = frame.widgets[i];
                w.colour.a *= state->panelFade;
                w.backColour.a *= state->panelFade;
            }
    }
}

template <class T>
T* widgetFor(const Scene& scene, const std::string& id) {
    return dynamic_cast<T*>(SceneAdapter::findWidget(scene, id));
}

}  // namespace

RenderFrame SceneAdapter::build(Engine& engine, int width, int height, const ViewState* state) {
    RenderFrame frame;
    frame.uiScale = std::max(0.25f, std::min(static_cast<float>(width) / kReferenceWidth,
                                             static_cast<float>(height) / kReferenceHeight));
    const SceneObject* view = viewObject(engine);
    addView(view, state, frame);
    addObjects(engine, view, state, frame);
    const bool panel = panelShown(engine);
    addWidgets(engine, frame, width, height, state);
    addScorePopups(engine, frame, width, height);
    // The touch fire button stands for the HUD's "Shoot_btn": automatic fire hides it.
    const SceneObject* shoot = engine.scene().findAny("Shoot_btn");
    frame.fireButtonShown = !shoot || shoot->activeInScene();
    // The window's own crosshair, outlined so it shows on snow and sky alike, stands in for
    // the HUD's "Crosshair" where a level has one (and hides when the game hides that). It
    // never shows while a panel or dialog is up: the cursor is free then, and nothing is aimed.
    const SceneObject* hudCross = engine.scene().findAny(kCrosshair);
    frame.crosshair = engine.findWithTag("Player") != nullptr && !panel &&
                      (!hudCross || hudCross->activeInScene());
    return frame;
}

bool SceneAdapter::panelShown(Engine& engine) {
    return shownPanel(engine) != nullptr;
}

const SceneObject* SceneAdapter::shownPanel(Engine& engine) {
    for (const auto& o : engine.scene().objects())
        if (o->activeInScene() && liveButton(*o) && uiPlacement(*o).takesInput)
            if (const SceneObject* panel = panelOf(*o)) return panel;
    return nullptr;
}

bool SceneAdapter::onPanel(const SceneObject& object) {
    return windowed::onPanel(object);
}

std::string SceneAdapter::viewModelOf(const SceneObject& weapon) {
    return viewModelFor(weapon).model;
}

SceneAdapter::CursorChoice SceneAdapter::cursorFor(Engine& engine, bool adCovering) {
    const Input& in = engine.input();
    if (adCovering || panelShown(engine)) return {CursorMode::Free, true};
    switch (in.cursorLock()) {
        case CursorLock::Locked:
            return {CursorMode::Locked, false};
        case CursorLock::Confined:
            if (!in.cursorVisible()) return {CursorMode::Locked, false};
            return {CursorMode::Confined, true};
        case CursorLock::None:
            break;
    }
    return {CursorMode::Free, in.cursorVisible()};
}

void SceneAdapter::apply(Engine& engine, const FrameInput& input) {
    const Scene& scene = engine.scene();
    // A widget of a menu element that went out takes nothing, even from a frame drawn before.
    auto takes = [](const Component* w) { return w && uiPlacement(w->object()).takesInput; };
    for (const std::string& id : input.buttonsClicked)
        if (auto* b = widgetFor<Button>(scene, id); takes(b)) b->click();
    for (const auto& [id, on] : input.togglesFlipped)
        if (auto* t = widgetFor<Toggle>(scene, id); takes(t) && t->isOn() != on) t->click();
    for (const auto& [id, value] : input.slidersChanged)
        if (auto* s = widgetFor<Slider>(scene, id); takes(s)) s->setValue(value);
}

std::string SceneAdapter::widgetId(const Component& widget) {
    const auto& all = widget.object().components();
    size_t index = 0;
    while (index < all.size() && all[index].get() != &widget)
        ++index;
    return std::to_string(widget.object().id()) + ":" + std::to_string(index);
}

Component* SceneAdapter::findWidget(const Scene& scene, const std::string& id) {
    size_t colon = id.find(':');
    if (colon == std::string::npos) return nullptr;
    uint32_t objectId = 0;
    size_t index = 0;
    const char* text = id.data();
    if (std::from_chars(text, text + colon, objectId).ec != std::errc() ||
        std::from_chars(text + colon + 1, text + id.size(), index).ec != std::errc())
        return nullptr;
    for (const auto& o : scene.objects())
        if (o->id() == objectId && !o->destroyPending())
            return index < o->components().size() ? o->components()[index].get() : nullptr;
    return nullptr;
}

}  // namespace eng::windowed
