#include "SimpleModels.h"

namespace eng::windowed {
namespace {

ModelPart part(Primitive shape, Vec3 offset, Vec3 scale, float shade = 1, Quat rotation = {}) {
    return {shape, offset, rotation, scale, shade, std::nullopt};
}

ModelPart fixed(Primitive shape, Vec3 offset, Vec3 scale, Colour colour) {
    return {shape, offset, {}, scale, 1, colour};
}

// Cylinders stand along +y; the rifle's barrel and scope lie along +z.
Quat alongZ() {
    return Quat::axisAngle({1, 0, 0}, 90);
}

std::vector<SimpleModel> build() {
    const Colour eye{1.0f, 0.85f, 0.1f, 1};
    std::vector<SimpleModel> models;

    models.push_back(
        {"rifle",
         {part(Primitive::Box, {0, 0, 0}, {0.07f, 0.10f, 0.45f}),
          part(Primitive::Box, {0, -0.02f, -0.34f}, {0.06f, 0.13f, 0.24f}, 0.75f),
          part(Primitive::Box, {0, -0.10f, -0.10f}, {0.05f, 0.13f, 0.06f}, 0.6f),
          part(Primitive::Box, {0, -0.12f, 0.06f}, {0.05f, 0.16f, 0.08f}, 0.6f),
          part(Primitive::Cylinder, {0, 0.02f, 0.42f}, {0.03f, 0.40f, 0.03f}, 0.5f, alongZ()),
          part(Primitive::Cylinder, {0, 0.09f, 0.04f}, {0.045f, 0.20f, 0.045f}, 0.4f, alongZ())}});

    // Low and wide on four legs, head forward (+z).
    models.push_back({"ground_creature",
                      {part(Primitive::Box, {0, 0.58f, 0}, {1.0f, 0.46f, 1.4f}),
                       part(Primitive::Box, {0, 0.72f, 0.86f}, {0.56f, 0.42f, 0.46f}, 1.1f),
                       part(Primitive::Box, {0, 0.56f, 1.13f}, {0.40f, 0.12f, 0.16f}, 0.8f),
                       part(Primitive::Box, {-0.36f, 0.2f, 0.5f}, {0.2f, 0.42f, 0.2f}, 0.7f),
                       part(Primitive::Box, {0.36f, 0.2f, 0.5f}, {0.2f, 0.42f, 0.2f}, 0.7f),
                       part(Primitive::Box, {-0.36f, 0.2f, -0.5f}, {0.2f, 0.42f, 0.2f}, 0.7f),
                       part(Primitive::Box, {0.36f, 0.2f, -0.5f}, {0.2f, 0.42f, 0.2f}, 0.7f),
                       part(Primitive::Box, {0, 0.7f, -0.85f}, {0.12f, 0.12f, 0.5f}, 0.8f,
                            Quat::axisAngle({1, 0, 0}, -25)),
                       fixed(Primitive::Box, {-0.14f, 0.82f, 1.1f}, {0.09f, 0.08f, 0.02f}, eye),
                       fixed(Primitive::Box, {0.14f, 0.82f, 1.1f}, {0.09f, 0.08f, 0.02f}, eye)}});

    // Round body with two wings, hovering about its origin.
    models.push_back({"flying_creature",
                      {part(Primitive::Sphere, {0, 0, 0}, {0.7f, 0.55f, 0.9f}),
                       part(Primitive::Sphere, {0, 0.12f, 0.5f}, {0.38f, 0.36f, 0.38f}, 1.1f),
                       part(Primitive::Box, {-0.72f, 0.1f, 0}, {0.9f, 0.05f, 0.5f}, 0.8f,
                            Quat::axisAngle({0, 0, 1}, -15)),
                       part(Primitive::Box, {0.72f, 0.1f, 0}, {0.9f, 0.05f, 0.5f}, 0.8f,
                            Quat::axisAngle({0, 0, 1}, 15)),
                       part(Primitive::Box, {0, 0, -0.55f}, {0.1f, 0.06f, 0.4f}, 0.7f),
                       fixed(Primitive::Sphere, {-0.1f, 0.2f, 0.66f}, {0.08f, 0.08f, 0.05f}, eye),
                       fixed(Primitive::Sphere, {0.1f, 0.2f, 0.66f}, {0.08f, 0.08f, 0.05f}, eye)}});

    models.push_back({"spawn_point",
                      {part(Primitive::Cylinder, {0, 0.03f, 0}, {1.6f, 0.06f, 1.6f}),
                       part(Primitive::Cylinder, {0, 0.07f, 0}, {1.0f, 0.03f, 1.0f}, 1.4f)}});

    models.push_back({"cover",
                      {part(Primitive::Box, {0, 0.5f, 0}, {2.0f, 1.0f, 0.8f}),
                       part(Primitive::Box, {0.45f, 1.2f, 0}, {0.9f, 0.4f, 0.7f}, 0.85f)}});

    models.push_back(
        {"tree",
         {fixed(Primitive::Cylinder, {0, 1.0f, 0}, {0.3f, 2.0f, 0.3f}, {0.4f, 0.27f, 0.15f, 1}),
          part(Primitive::Sphere, {0, 2.6f, 0}, {1.8f, 2.0f, 1.8f})}});
    return models;
}

}  // namespace

const std::vector<SimpleModel>& SimpleModels::all() {
    static const std::vector<SimpleModel> models = build();
    return models;
}

const SimpleModel* SimpleModels::find(const std::string& name) {
    for (const SimpleModel& m : all())
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace eng::windowed
