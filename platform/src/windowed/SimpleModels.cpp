/*
 * Builds a table of named models out of boxes, cylinders and spheres, and finds them by name.
 * Small helpers make the parts: one takes the draw's colour times a shade, one keeps a colour of
 * its own, one adds a swing to a finished part. The table is put together on the first request and
 * then stays unchanged, so pointers into it hold for the rest of the run.
 */
#include "SimpleModels.h"

namespace eng::windowed {
namespace {

// The offset is the part's centre and the scale its full size, so a part stands on the ground when
// its y offset is half its height: the barrel's body, 1.0 high at y 0.5, spans 0 to 1.
ModelPart part(Primitive shape, Vec3 offset, Vec3 scale, float shade = 1, Quat rotation = {}) {
    ModelPart p;
    p.shape = shape;
    p.offset = offset;
    p.rotation = rotation;
    p.scale = scale;
    p.shade = shade;
    return p;
}

// The shade stays 1 here because the fixed colour takes the place of the draw's colour.
ModelPart fixed(Primitive shape, Vec3 offset, Vec3 scale, Colour colour, Quat rotation = {}) {
    ModelPart p = part(shape, offset, scale, 1, rotation);
    p.colour = colour;
    return p;
}

// A part that swings about `pivot` (relative to its centre), as a leg from the hip or a wing
// from the shoulder.
ModelPart swinging(ModelPart p, Vec3 pivot, Vec3 axis, float degrees, float rate, float phase) {
    // Works on a copy of a finished part, whose place, size and resting tilt stay as they were.
    // The pivot counts from the part's centre: the wing at x -0.72 with pivot 0.45 turns about x
    // -0.27, inside the body. Both wings turn about the same axis, so their phases of 0 and 180
    // make them rise and fall together.
    p.pivot = pivot;
    p.swingAxis = axis;
    p.swing = degrees;
    p.rate = rate;
    p.phase = phase;
    return p;
}

// Cylinders stand along +y; the rifle's barrel and scope lie along +z.
Quat alongZ() {
    // The length of a turned cylinder is still the y of its scale: {0.03, 0.40, 0.03} gives a
    // barrel 0.40 long and 0.03 thick.
    return Quat::axisAngle({1, 0, 0}, 90);
}

// The weapons in the player's hands, held along +z with the grip about the origin. Each has
// its own outline so a switch reads at a glance.
void addViewModels(std::vector<SimpleModel>& models) {
    const Colour wood{0.42f, 0.25f, 0.12f, 1}, steel{0.62f, 0.64f, 0.68f, 1},
        black{0.08f, 0.08f, 0.09f, 1}, olive{0.26f, 0.32f, 0.17f, 1};
    // Parts made with a shade follow the colour the model is drawn in, while wood, steel, black
    // and olive parts look the same in any draw.
    models.push_back(
        {"pistol",
         {part(Primitive::Box, {0, 0.03f, 0.06f}, {0.05f, 0.06f, 0.24f}),
          part(Primitive::Box, {0, -0.01f, 0.05f}, {0.045f, 0.03f, 0.2f}, 0.7f),
          part(Primitive::Box, {0, -0.08f, -0.02f}, {0.045f, 0.14f, 0.06f}, 0.55f,
               Quat::axisAngle({1, 0, 0}, -12)),
          part(Primitive::Box, {0, -0.04f, 0.05f}, {0.012f, 0.04f, 0.05f}, 0.5f),
          fixed(Primitive::Cylinder, {0, 0.035f, 0.19f}, {0.018f, 0.02f, 0.018f}, black)}});
    // The drum spans z -0.015 to 0.055 and the barrel starts at 0.04, so the two overlap and no
    // gap shows between them.
    models.push_back(
        {"revolver",
         {part(Primitive::Cylinder, {0, 0.03f, 0.14f}, {0.025f, 0.2f, 0.025f}, 1, alongZ()),
          part(Primitive::Cylinder, {0, 0.015f, 0.02f}, {0.065f, 0.07f, 0.065f}, 0.8f, alongZ()),
          part(Primitive::Box, {0, 0.03f, -0.04f}, {0.04f, 0.06f, 0.08f}, 0.9f),
          fixed(Primitive::Box, {0, -0.07f, -0.06f}, {0.04f, 0.13f, 0.05f}, wood)}});
    // The blade starts at z 0.04, just where the guard ends; moving or resizing one means moving
    // the other.
    models.push_back({"knife",
                      {fixed(Primitive::Box, {0, 0, 0.16f}, {0.012f, 0.045f, 0.24f}, steel),
                       part(Primitive::Box, {0, 0, 0.03f}, {0.03f, 0.07f, 0.02f}, 0.8f),
                       part(Primitive::Box, {0, -0.005f, -0.05f}, {0.03f, 0.04f, 0.13f})}});
    // The neck reaches down to y 0.05 while the round body tops out at 0.06, which sinks it a
    // little way in.
    models.push_back(
        {"grenade",
         {part(Primitive::Sphere, {0, 0, 0.05f}, {0.1f, 0.12f, 0.1f}),
          fixed(Primitive::Cylinder, {0, 0.07f, 0.05f}, {0.035f, 0.04f, 0.035f}, steel),
          fixed(Primitive::Box, {0.03f, 0.05f, 0.05f}, {0.012f, 0.08f, 0.025f}, steel),
          fixed(Primitive::Cylinder, {-0.03f, 0.09f, 0.05f}, {0.03f, 0.006f, 0.03f}, steel)}});
    // The tube runs from z -0.35 to 0.65, so part of it lies behind the grip. The black ring is
    // wider than the tube (0.15 against 0.13) and covers its front end from 0.635 to 0.685.
    models.push_back(
        {"rocket_launcher",
         {part(Primitive::Cylinder, {0, 0.06f, 0.15f}, {0.13f, 1.0f, 0.13f}, 1, alongZ()),
          fixed(Primitive::Cylinder, {0, 0.06f, 0.66f}, {0.15f, 0.05f, 0.15f}, black, alongZ()),
          part(Primitive::Box, {0, -0.06f, 0.05f}, {0.04f, 0.13f, 0.06f}, 0.6f),
          part(Primitive::Box, {0.0f, 0.14f, 0.1f}, {0.03f, 0.05f, 0.12f}, 0.6f)}});
    // The black strip is the chain: at 0.036 wide against the bar's 0.03 it stands out 3 mm on
    // each side, and 1 cm at the tip. At the bar's own width its sides would coincide with the
    // steel.
    models.push_back({"chainsaw",
                      {part(Primitive::Box, {0, 0, 0}, {0.16f, 0.18f, 0.3f}),
                       fixed(Primitive::Box, {0, -0.01f, 0.38f}, {0.03f, 0.08f, 0.5f}, steel),
                       fixed(Primitive::Box, {0, -0.01f, 0.38f}, {0.036f, 0.02f, 0.52f}, black),
                       fixed(Primitive::Box, {0, 0.13f, -0.02f}, {0.04f, 0.05f, 0.22f}, black)}});
    models.push_back(
        {"shotgun",
         {part(Primitive::Cylinder, {0, 0.03f, 0.3f}, {0.035f, 0.7f, 0.035f}, 0.8f, alongZ()),
          fixed(Primitive::Cylinder, {0, -0.02f, 0.24f}, {0.05f, 0.22f, 0.05f}, wood, alongZ()),
          part(Primitive::Box, {0, 0, -0.05f}, {0.06f, 0.09f, 0.16f}),
          fixed(Primitive::Box, {0, -0.05f, -0.3f}, {0.05f, 0.12f, 0.32f}, wood)}});
    // The black disc sits right on the barrel's front end at z 0.38 and is narrower, 0.07 against
    // 0.1, so a rim stays visible and it looks like an open bore.
    models.push_back(
        {"thumper",
         {part(Primitive::Cylinder, {0, 0.03f, 0.2f}, {0.1f, 0.36f, 0.1f}, 1, alongZ()),
          fixed(Primitive::Cylinder, {0, 0.03f, 0.39f}, {0.07f, 0.02f, 0.07f}, black, alongZ()),
          part(Primitive::Box, {0, -0.01f, -0.02f}, {0.08f, 0.1f, 0.16f}, 0.8f),
          part(Primitive::Box, {0, -0.09f, -0.02f}, {0.04f, 0.12f, 0.05f}, 0.6f),
          fixed(Primitive::Box, {0, -0.02f, -0.22f}, {0.05f, 0.1f, 0.24f}, olive)}});
    // Any other weapon: a plain block of a gun.
    models.push_back({"weapon",
                      {part(Primitive::Box, {0, 0, 0.08f}, {0.07f, 0.09f, 0.34f}),
                       part(Primitive::Box, {0, -0.09f, -0.02f}, {0.05f, 0.12f, 0.06f}, 0.6f)}});
}

// The combat pieces of the world: rockets and props, soldiers and the companion, the turret.
// Bodies stand on y = 0; a rocket lies along +z about its centre; a crate is a unit cube about
// its centre (its collider's).
void addCombatModels(std::vector<SimpleModel>& models) {
    const Colour steel{0.62f, 0.64f, 0.68f, 1}, black{0.08f, 0.08f, 0.09f, 1},
        skin{0.86f, 0.68f, 0.52f, 1}, flame{1.0f, 0.62f, 0.15f, 1};
    // Two thin boxes crossed at the tail make four fins. The flame reaches forward to z -0.26,
    // inside the body that ends at -0.275, so it joins on without a gap.
    models.push_back({"rocket",
                      {part(Primitive::Cylinder, {0, 0, 0}, {0.12f, 0.55f, 0.12f}, 1, alongZ()),
                       part(Primitive::Sphere, {0, 0, 0.3f}, {0.12f, 0.12f, 0.18f}, 1.2f),
                       part(Primitive::Box, {0, 0, -0.22f}, {0.32f, 0.02f, 0.12f}, 0.6f),
                       part(Primitive::Box, {0, 0, -0.22f}, {0.02f, 0.32f, 0.12f}, 0.6f),
                       fixed(Primitive::Sphere, {0, 0, -0.32f}, {0.09f, 0.09f, 0.12f}, flame)}});
    // The core is only 0.96 wide; the bands at top and bottom fill out the unit cube, as 0.47 plus
    // half of 0.06 is 0.5. The slanted brace is on the +z face alone and stands 5 mm proud of the
    // cube.
    models.push_back({"crate",
                      {part(Primitive::Box, {0, 0, 0}, {0.96f, 0.96f, 0.96f}),
                       part(Primitive::Box, {0, 0.47f, 0}, {1.0f, 0.06f, 1.0f}, 0.7f),
                       part(Primitive::Box, {0, -0.47f, 0}, {1.0f, 0.06f, 1.0f}, 0.7f),
                       part(Primitive::Box, {0, 0, 0.49f}, {0.12f, 0.9f, 0.03f}, 0.7f,
                            Quat::axisAngle({0, 0, 1}, 45))}});
    // The two hoops are 2 cm wider than the body; at the same width or less they would not stand
    // out from it.
    models.push_back({"barrel",
                      {part(Primitive::Cylinder, {0, 0.5f, 0}, {0.7f, 1.0f, 0.7f}),
                       part(Primitive::Cylinder, {0, 0.3f, 0}, {0.72f, 0.05f, 0.72f}, 0.6f),
                       part(Primitive::Cylinder, {0, 0.7f, 0}, {0.72f, 0.05f, 0.72f}, 0.6f)}});
    models.push_back(
        {"mine",
         {part(Primitive::Cylinder, {0, 0.04f, 0}, {0.45f, 0.08f, 0.45f}),
          fixed(Primitive::Cylinder, {0, 0.1f, 0}, {0.1f, 0.05f, 0.1f}, {0.8f, 0.1f, 0.1f, 1})}});
    // A standing figure of about 1.8 m: legs, body, arms, head.
    auto figure = [&](const std::string& name, std::vector<ModelPart> extra) {
        // The heights stack up: legs from 0 to 0.84, body from there to 1.46, head from 1.48 to
        // 1.76. A change to one part has to be carried on to those above it and to the extras,
        // which are placed to fit this figure.
        std::vector<ModelPart> parts = {
            part(Primitive::Box, {-0.12f, 0.42f, 0}, {0.16f, 0.84f, 0.18f}, 0.6f),
            part(Primitive::Box, {0.12f, 0.42f, 0}, {0.16f, 0.84f, 0.18f}, 0.6f),
            part(Primitive::Box, {0, 1.15f, 0}, {0.46f, 0.62f, 0.26f}),
            part(Primitive::Box, {-0.3f, 1.12f, 0.05f}, {0.12f, 0.56f, 0.14f}, 0.85f),
            part(Primitive::Box, {0.3f, 1.12f, 0.05f}, {0.12f, 0.56f, 0.14f}, 0.85f),
            fixed(Primitive::Sphere, {0, 1.62f, 0}, {0.26f, 0.28f, 0.26f}, skin)};
        parts.insert(parts.end(), extra.begin(), extra.end());
        models.push_back({name, parts});
    };
    // The helmet is wider than the head and tops out at 1.72 + 0.08 = 1.80, which gives the figure
    // its full height. The gun points forward at the right arm's side, from z 0.04 to 0.64.
    figure("soldier", {part(Primitive::Sphere, {0, 1.72f, 0}, {0.3f, 0.16f, 0.3f}, 0.7f),
                       fixed(Primitive::Box, {0.18f, 1.18f, 0.34f}, {0.07f, 0.1f, 0.6f}, black)});
    // The pack's front at z -0.12 lies just inside the body, whose back is at -0.13.
    figure("follower", {part(Primitive::Box, {0, 1.18f, -0.2f}, {0.36f, 0.44f, 0.16f}, 0.7f),
                        fixed(Primitive::Box, {0, 1.78f, 0}, {0.3f, 0.06f, 0.3f}, steel)});
    // Base and turret are separate models, so each can be drawn with its own place and rotation.
    // The base stands on y = 0 with its plate topping out at 1.25; the turret is centred on its
    // own origin instead, and whoever draws it has to lift it onto the base.
    models.push_back({"turret_base",
                      {part(Primitive::Cylinder, {0, 0.6f, 0}, {0.9f, 1.2f, 0.9f}, 0.8f),
                       part(Primitive::Cylinder, {0, 1.22f, 0}, {1.1f, 0.06f, 1.1f})}});
    models.push_back(
        {"turret",
         {part(Primitive::Box, {0, 0, 0}, {0.8f, 0.45f, 0.8f}),
          part(Primitive::Cylinder, {-0.12f, 0.05f, 0.7f}, {0.09f, 0.9f, 0.09f}, 0.6f, alongZ()),
          part(Primitive::Cylinder, {0.12f, 0.05f, 0.7f}, {0.09f, 0.9f, 0.09f}, 0.6f, alongZ()),
          fixed(Primitive::Box, {0, 0.1f, 0.41f}, {0.3f, 0.1f, 0.02f}, black)}});
}

// Gathers the models into one list. Names must be unique, since a lookup stops at the first match
// and a second model of the same name would never be found.
std::vector<SimpleModel> build() {
    const Colour eye{1.0f, 0.85f, 0.1f, 1};
    std::vector<SimpleModel> models;

    // Barrel and butt each reach 5 mm into the middle block, which spans z -0.225 to 0.225, so the
    // pieces join up.
    models.push_back(
        {"rifle",
         {part(Primitive::Box, {0, 0, 0}, {0.07f, 0.10f, 0.45f}),
          fixed(Primitive::Box, {0, -0.02f, -0.34f}, {0.06f, 0.13f, 0.24f},
                {0.42f, 0.25f, 0.12f, 1}),
          fixed(Primitive::Box, {0, -0.10f, -0.10f}, {0.05f, 0.13f, 0.06f},
                {0.36f, 0.21f, 0.1f, 1}),
          part(Primitive::Box, {0, -0.12f, 0.06f}, {0.05f, 0.16f, 0.08f}, 0.6f),
          part(Primitive::Cylinder, {0, 0.02f, 0.42f}, {0.03f, 0.40f, 0.03f}, 0.5f, alongZ()),
          part(Primitive::Cylinder, {0, 0.09f, 0.04f}, {0.045f, 0.20f, 0.045f}, 0.4f, alongZ())}});

    addViewModels(models);

    // Legs swing from the hip in diagonal pairs, as a four-legged walk does.
    auto leg = [](Vec3 at, float phase) {
        // The pivot is half the leg's height above its centre, which puts the hip at y 0.41,
        // inside the body that starts at 0.35. Swinging about the centre instead would push the
        // top of the leg back and forth. Legs on opposite corners share a phase: those at (-0.36,
        // 0.5) and (0.36, -0.5) both have 0, the other two 180.
        return swinging(part(Primitive::Box, at, {0.2f, 0.42f, 0.2f}, 0.7f), {0, 0.21f, 0},
                        {1, 0, 0}, 28, 1.6f, phase);
    };
    // Low and wide on four legs, head forward (+z).
    models.push_back({"ground_creature",
                      {part(Primitive::Box, {0, 0.58f, 0}, {1.0f, 0.46f, 1.4f}),
                       part(Primitive::Box, {0, 0.72f, 0.86f}, {0.56f, 0.42f, 0.46f}, 1.1f),
                       part(Primitive::Box, {0, 0.56f, 1.13f}, {0.40f, 0.12f, 0.16f}, 0.8f),
                       leg({-0.36f, 0.2f, 0.5f}, 0), leg({0.36f, 0.2f, 0.5f}, 180),
                       leg({-0.36f, 0.2f, -0.5f}, 180), leg({0.36f, 0.2f, -0.5f}, 0),
                       part(Primitive::Box, {0, 0.7f, -0.85f}, {0.12f, 0.12f, 0.5f}, 0.8f,
                            Quat::axisAngle({1, 0, 0}, -25)),
                       fixed(Primitive::Box, {-0.14f, 0.82f, 1.1f}, {0.09f, 0.08f, 0.02f}, eye),
                       fixed(Primitive::Box, {0.14f, 0.82f, 1.1f}, {0.09f, 0.08f, 0.02f}, eye)}});

    // Round body with two wings, hovering about its origin.
    models.push_back({"flying_creature",
                      {part(Primitive::Sphere, {0, 0, 0}, {0.7f, 0.55f, 0.9f}),
                       part(Primitive::Sphere, {0, 0.12f, 0.5f}, {0.38f, 0.36f, 0.38f}, 1.1f),
                       swinging(part(Primitive::Box, {-0.72f, 0.1f, 0}, {0.9f, 0.05f, 0.5f}, 0.8f,
                                     Quat::axisAngle({0, 0, 1}, -15)),
                                {0.45f, 0, 0}, {0, 0, 1}, 32, 3, 0),
                       swinging(part(Primitive::Box, {0.72f, 0.1f, 0}, {0.9f, 0.05f, 0.5f}, 0.8f,
                                     Quat::axisAngle({0, 0, 1}, 15)),
                                {-0.45f, 0, 0}, {0, 0, 1}, 32, 3, 180),
                       part(Primitive::Box, {0, 0, -0.55f}, {0.1f, 0.06f, 0.4f}, 0.7f),
                       fixed(Primitive::Sphere, {-0.1f, 0.2f, 0.66f}, {0.08f, 0.08f, 0.05f}, eye),
                       fixed(Primitive::Sphere, {0.1f, 0.2f, 0.66f}, {0.08f, 0.08f, 0.05f}, eye)}});

    // The inner disc rises to 0.085 over the outer one's 0.06, and its shade of 1.4 makes the
    // middle brighter than the rim.
    models.push_back({"spawn_point",
                      {part(Primitive::Cylinder, {0, 0.03f, 0}, {1.6f, 0.06f, 1.6f}),
                       part(Primitive::Cylinder, {0, 0.07f, 0}, {1.0f, 0.03f, 1.0f}, 1.4f)}});

    // The upper block covers x 0 to 0.9 only, so the wall is 1.4 high on that half and 1.0 on the
    // other.
    models.push_back({"cover",
                      {part(Primitive::Box, {0, 0.5f, 0}, {2.0f, 1.0f, 0.8f}),
                       part(Primitive::Box, {0.45f, 1.2f, 0}, {0.9f, 0.4f, 0.7f}, 0.85f)}});

    addCombatModels(models);

    // The crown's underside is at y 1.6 and the trunk goes up to 2.0, so they overlap. The trunk
    // stays brown; the draw's colour tints the crown alone.
    models.push_back(
        {"tree",
         {fixed(Primitive::Cylinder, {0, 1.0f, 0}, {0.3f, 2.0f, 0.3f}, {0.4f, 0.27f, 0.15f, 1}),
          part(Primitive::Sphere, {0, 2.6f, 0}, {1.8f, 2.0f, 1.8f})}});
    return models;
}

}  // namespace

const std::vector<SimpleModel>& SimpleModels::all() {
    // A local static is built once, on the first call, even if several threads ask at the same
    // time.
    static const std::vector<SimpleModel> models = build();
    return models;
}

const SimpleModel* SimpleModels::find(const std::string& name) {
    // A plain walk through a short list, matching case and all. An unknown name does not fall back
    // to the plain "weapon" model here; the caller has to ask for that itself.
    for (const SimpleModel& m : all())
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace eng::windowed
