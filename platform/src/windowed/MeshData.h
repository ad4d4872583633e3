#pragma once
// Triangle meshes of the built-in shapes, built on the CPU once and handed to the GPU.
// Every triangle winds so that (b - a) x (c - a) points out of the shape.
#include <cstdint>
#include <vector>

#include "RenderFrame.h"

namespace eng::windowed {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    static MeshData box();
    static MeshData sphere(int segments = 24, int rings = 16);
    static MeshData capsule(int segments = 24, int rings = 16);
    static MeshData cylinder(int segments = 24);
    static MeshData plane();
    // A flat disc of diameter 1 at y = 0 facing +y, for blob shadows.
    static MeshData disc(int segments = 16);
    // A 1x1 square in the xy plane facing -z, for camera-facing bars.
    static MeshData quad();
    // The mesh of a primitive kind; Model has none of its own and gives an empty mesh.
    static MeshData of(Primitive kind);

private:
    void addQuadFace(Vec3 centre, Vec3 u, Vec3 v, Vec3 normal);
    // Adds a triangle, turning it to face along its vertices' normals; slivers are dropped.
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A surface of revolution about +y from a profile of (radius, y, normal-in-profile) rows.
    struct ProfilePoint {
        float radius, y, normalR, normalY;
    };
    void addLathe(const std::vector<ProfilePoint>& profile, int segments);
    void addDisc(float y, float radius, bool up, int segments);
};

}  // namespace eng::windowed
