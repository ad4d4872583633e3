/*
 * Generates the vertices and indices of simple shapes from three building blocks: a flat quad, a
 * surface of revolution and a disc. Each block appends its vertices first and then names triples
 * of them to addTriangle, which reads their positions and normals to settle the winding. Blocks
 * therefore need correct normals but may list corners in either direction. Indices are offset by
 * the vertex count at the start of a block, so several blocks can share one mesh, as in the
 * cylinder.
 */
#include "MeshData.h"

#include <cmath>

namespace eng::windowed {

// The cross product gives the side the triangle faces as listed; if that opposes the sum of the
// three normals, swapping b and c turns it round.
void MeshData::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3& pa = vertices[a].position;
    Vec3 n = cross(vertices[b].position - pa, vertices[c].position - pa);
    // At a sphere's top pole a whole ring of vertices falls on one point, so one triangle of each
    // pair there has no area and no direction to test.
    if (n.length() < 1e-9f) return;
    Vec3 outward = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    if (dot(n, outward) < 0)
        indices.insert(indices.end(), {a, c, b});
    else
        indices.insert(indices.end(), {a, b, c});
}

// u and v are half edges, so the face measures twice their length each way. The corners go round
// the rim, and the two triangles share the diagonal from the first to the third.
void MeshData::addQuadFace(Vec3 centre, Vec3 u, Vec3 v, Vec3 normal) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({centre - u - v, normal});
    vertices.push_back({centre + u - v, normal});
    vertices.push_back({centre + u + v, normal});
    vertices.push_back({centre - u + v, normal});
    addTriangle(base, base + 1, base + 2);
    addTriangle(base, base + 2, base + 3);
}

// Turns every profile row into a ring of segments + 1 vertices and joins neighbouring rings.
// segments must be at least 1, and a profile of fewer than two rows yields no triangles.
void MeshData::addLathe(const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<uint32_t>(vertices.size());
    int columns = segments + 1;  // the seam repeats so normals stay smooth on both sides
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            // Angle 0 points along +z and a quarter turn along +x.
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float cx = std::sin(a), cz = std::cos(a);
            vertices.push_back({{p.radius * cx, p.y, p.radius * cz},
                                Vec3{p.normalR * cx, p.normalY, p.normalR * cz}.normalized()});
        }
    // Written as r + 1 < size because size() - 1 would wrap round on an empty profile.
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // With 24 segments a ring has 25 columns, so r = 2, s = 3 gives base + 53, and the
            // vertex on the next ring is base + 78.
            auto i0 = base + static_cast<uint32_t>(r * columns + s);
            auto i1 = i0 + 1;
            auto i2 = i0 + static_cast<uint32_t>(columns);
            auto i3 = i2 + 1;
            addTriangle(i0, i2, i1);
            addTriangle(i1, i2, i3);
        }
}

// A fan around a centre vertex. The first rim point is repeated at the end, so the last triangle
// needs no wrap-around: 16 segments make 18 vertices.
void MeshData::addDisc(float y, float radius, bool up, int segments) {
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    auto centre = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)}, n});
    }
    for (int s = 0; s < segments; ++s)
        addTriangle(centre, centre + 1 + static_cast<uint32_t>(s),
                    centre + 2 + static_cast<uint32_t>(s));
}

// Faces do not share corners, since a corner needs a different normal for each of its three faces;
// that makes 24 vertices.
MeshData MeshData::box() {
    MeshData m;
    const Vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
    m.addQuadFace(x, y, z, {1, 0, 0});
    m.addQuadFace(-x, y, z, {-1, 0, 0});
    m.addQuadFace(y, x, z, {0, 1, 0});
    m.addQuadFace(-y, x, z, {0, -1, 0});
    m.addQuadFace(z, x, y, {0, 0, 1});
    m.addQuadFace(-z, x, y, {0, 0, -1});
    return m;
}

MeshData MeshData::sphere(int segments, int rings) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        float a = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
        float s = std::sin(a), c = std::cos(a);
        profile.push_back({0.5f * s, 0.5f * c, s, c});
    }
    m.addLathe(profile, segments);
    return m;
}

// The profile runs from y = 1 down to 0.5, then from -0.5 to -1. Both rows at the joins have
// radius 0.5 and a level normal, so the side shades as a straight wall. rings must be at least 2,
// because half is a divisor; an odd count rounds down.
MeshData MeshData::capsule(int segments, int rings) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    int half = rings / 2;
    // Top cap, then the bottom cap shifted down; the band between them is the straight side.
    for (int r = 0; r <= half; ++r) {
        float a = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(half);
        profile.push_back(
            {0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a), std::sin(a), std::cos(a)});
    }
    for (int r = 0; r <= half; ++r) {
        float a = 0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(half);
        profile.push_back(
            {0.5f * std::sin(a), -0.5f + 0.5f * std::cos(a), std::sin(a), std::cos(a)});
    }
    m.addLathe(profile, segments);
    return m;
}

// The side and the caps keep separate rim vertices, so the edge between them stays sharp when lit.
MeshData MeshData::cylinder(int segments) {
    MeshData m;
    m.addLathe({{0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 0}}, segments);
    m.addDisc(0.5f, 0.5f, true, segments);
    m.addDisc(-0.5f, 0.5f, false, segments);
    return m;
}

MeshData MeshData::plane() {
    MeshData m;
    m.addQuadFace({0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
    return m;
}

MeshData MeshData::disc(int segments) {
    MeshData m;
    m.addDisc(0, 0.5f, true, segments);
    return m;
}

MeshData MeshData::quad() {
    MeshData m;
    m.addQuadFace({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

MeshData MeshData::of(Primitive kind) {
    switch (kind) {
        case Primitive::Box:
            return box();
        case Primitive::Sphere:
            return sphere();
        case Primitive::Capsule:
            return capsule();
        case Primitive::Cylinder:
            return cylinder();
        case Primitive::Plane:
            return plane();
        case Primitive::Model:
            break;
    }
    return {};
}

}  // namespace eng::windowed
