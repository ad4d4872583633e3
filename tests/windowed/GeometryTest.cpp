/*
 * Checks geometry as plain numbers: where world points land on the screen, the order of steps in a
 * placement matrix, which way mesh triangles wind, and what the named models are made of. The
 * projection tests build their view with cameraAt and read back pixels or clip depth. The mesh and
 * model tests walk the vertices and parts directly. No test here leaves state for another, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Mat4.h"
#include "MeshData.h"
#include "SimpleModels.h"

using namespace eng;
using namespace eng::windowed;

namespace {

// Angles are in degrees. The near and far planes keep the CameraView defaults, and the 60 degree
// view is what the field of view test bases its tan(30) on.
CameraView cameraAt(Vec3 position, float yaw, float pitch) {
    CameraView c;
    c.position = position;
    c.rotation = Quat::fromYawPitchRoll(yaw, pitch);
    c.verticalFovDeg = 60;
    return c;
}

}  // namespace

// The world is +x right, +y up, +z forward; the screen is y-down pixels.
TEST(Projection, WorldDirectionsLandWhereThePlayerExpects) {
    struct Case {
        const char* what;
        float yaw, pitch;
        Vec3 point;
        float expectX, expectY;  // -1 left/top, 0 centre, +1 right/bottom (sign only)
    };
    // Yaw 90 turns forward to +x, which makes right -z, so a point at +z shows on the left.
    // Pitching up 20 moves the view centre above a level point, which then lands lower, at a
    // larger y.
    const Case cases[] = {
        {"straight ahead", 0, 0, {0, 0, 10}, 0, 0},
        {"to the right", 0, 0, {3, 0, 10}, 1, 0},
        {"above", 0, 0, {0, 3, 10}, 0, -1},
        {"yaw 90 looks along +x", 90, 0, {10, 0, 0}, 0, 0},
        {"yaw 90: +z is on the left", 90, 0, {10, 0, 3}, -1, 0},
        {"pitch up: level points drop below centre", 0, 20, {0, 0, 10}, 0, 1},
    };
    for (const Case& c : cases) {
        auto p = projectToScreen(cameraAt({}, c.yaw, c.pitch), c.point, 1280, 720);
        ASSERT_TRUE(p) << c.what;
        // Offsets under one pixel count as centred, which absorbs rounding in the rotated cases.
        // Real offsets are far larger: (3, 0, 10) lands 0.3 * 360 / tan(30), about 187 pixels,
        // right of 640.
        auto sign = [](float v) { return std::fabs(v) < 1 ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
        EXPECT_EQ(sign(p->x - 640), c.expectX) << c.what << " x=" << p->x;
        EXPECT_EQ(sign(p->y - 360), c.expectY) << c.what << " y=" << p->y;
    }
}

TEST(Projection, PointsBehindTheCameraAreNotOnScreen) {
    // With x and y both 0, dividing by any depth gives the screen centre, so only a check on the
    // sign of the depth can reject this point.
    EXPECT_FALSE(projectToScreen(cameraAt({}, 0, 0), {0, 0, -5}, 800, 600));
    // Turned 180 at z = 10, the camera looks towards -z, so z = 20 is behind it although it lies
    // further along +z.
    EXPECT_FALSE(projectToScreen(cameraAt({0, 0, 10}, 180, 0), {0, 0, 20}, 800, 600));
}

TEST(Projection, FieldOfViewSpansTheWindowHeight) {
    // At 60 degrees, a point tan(30) * d above the axis sits on the top edge.
    CameraView c = cameraAt({}, 0, 0);
    auto top = projectToScreen(c, {0, std::tan(30 * kDegToRad) * 10, 10}, 1280, 720);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 0, 0.5);
    EXPECT_NEAR(top->x, 640, 0.5);
}

TEST(Projection, DepthRunsFromNearToFar) {
    CameraView c = cameraAt({}, 0, 0);
    Mat4 p = Mat4::perspective(60, 16.0f / 9, c.nearPlane, c.farPlane);
    // transformPoint hands back w separately, and z must be divided by it to get the -1 to 1
    // depth.
    float w = 0;
    Vec3 nearClip = p.transformPoint({0, 0, c.nearPlane}, &w);
    EXPECT_NEAR(nearClip.z / w, -1, 1e-4);
    Vec3 farClip = p.transformPoint({0, 0, c.farPlane}, &w);
    EXPECT_NEAR(farClip.z / w, 1, 1e-3);
}

TEST(Placement, ScalesThenRotatesThenMoves) {
    // The uneven scale exposes the order: rotating first would give (0, 0, -1), which the x scale
    // leaves alone, and z would end at 2, not 1.
    Mat4 m = Mat4::placement({1, 2, 3}, Quat::fromYawPitchRoll(90, 0), {2, 1, 1});
    Vec3 p = m.transformPoint({1, 0, 0});  // scaled to x=2, turned to -z, moved
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 1, 1e-5);
}

// Back-face culling throws away every triangle that winds the wrong way, so a single bad
// triangle is a hole in a shape.
TEST(Meshes, EveryTriangleFacesOutOfItsShape) {
    struct Case {
        const char* name;
        MeshData mesh;
        // Expected top, and bottom when negated; 0 also marks the flat shape.
        float halfHeight;
    };
    Case cases[] = {{"box", MeshData::box(), 0.5f},
                    {"sphere", MeshData::sphere(), 0.5f},
                    {"capsule", MeshData::capsule(), 1.0f},
                    {"cylinder", MeshData::cylinder(), 0.5f},
                    {"plane", MeshData::plane(), 0.0f}};
    for (const Case& c : cases) {
        ASSERT_FALSE(c.mesh.indices.empty()) << c.name;
        ASSERT_EQ(c.mesh.indices.size() % 3, 0u) << c.name;
        float top = -1e9f, bottom = 1e9f;
        for (size_t i = 0; i < c.mesh.indices.size(); i += 3) {
            const Vec3& a = c.mesh.vertices[c.mesh.indices[i]].position;
            const Vec3& b = c.mesh.vertices[c.mesh.indices[i + 1]].position;
            const Vec3& d = c.mesh.vertices[c.mesh.indices[i + 2]].position;
            // The sign of the cross product follows the winding, so swapping two corners flips n.
            // A triangle with no area gives a zero n and fails the strict test below too.
            Vec3 n = cross(b - a, d - a);
            Vec3 centre = (a + b + d) / 3;
            // The plane is flat, so "out" is up; every closed shape is centred on the origin.
            Vec3 out = c.halfHeight == 0 ? Vec3{0, 1, 0} : centre;
            EXPECT_GT(dot(n, out), 0) << c.name << " triangle " << i / 3;
            top = std::max({top, a.y, b.y, d.y});
            bottom = std::min({bottom, a.y, b.y, d.y});
        }
        EXPECT_NEAR(top, c.halfHeight, 1e-5) << c.name;
        EXPECT_NEAR(bottom, -c.halfHeight, 1e-5) << c.name;
        for (const MeshVertex& v : c.mesh.vertices)
            EXPECT_NEAR(v.normal.length(), 1, 1e-4) << c.name;
    }
}

TEST(Meshes, BarQuadFacesBackTowardsTheCamera) {
    MeshData q = MeshData::quad();
    ASSERT_EQ(q.indices.size(), 6u);
    Vec3 n = cross(q.vertices[q.indices[1]].position - q.vertices[q.indices[0]].position,
                   q.vertices[q.indices[2]].position - q.vertices[q.indices[0]].position);
    // The camera looks along +z, so a face turned towards it has a normal with negative z.
    EXPECT_LT(n.z, 0);
    EXPECT_TRUE(MeshData::of(Primitive::Model).indices.empty());
}

TEST(Models, TheGameModelsExistAndAreBuiltOfShapes) {
    for (const char* name :
         {"rifle", "ground_creature", "flying_creature", "spawn_point", "cover"}) {
        const SimpleModel* m = SimpleModels::find(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_FALSE(m->parts.empty()) << name;
        for (const ModelPart& p : m->parts) {
            // A Model part would draw nothing, as that primitive has an empty mesh.
            EXPECT_NE(p.shape, Primitive::Model) << name;
            // A zero factor would flatten the part, and a single negative one would mirror it and
            // reverse its winding.
            EXPECT_GT(p.scale.x * p.scale.y * p.scale.z, 0) << name;
        }
    }
    EXPECT_EQ(SimpleModels::find("Rifle"), nullptr);  // names match exactly
    EXPECT_EQ(SimpleModels::find(""), nullptr);
}

TEST(Models, GroundCreatureIsLowAndWideOnFourLegsAndFlyerHasWings) {
    // Treats scale as a part's full size centred on its offset, fills width and height, and
    // returns how many parts reach the ground at y = 0.
    auto bounds = [](const SimpleModel& m, float& width, float& height) {
        float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
        int legs = 0;
        for (const ModelPart& p : m.parts) {
            minX = std::min(minX, p.offset.x - p.scale.x / 2);
            maxX = std::max(maxX, p.offset.x + p.scale.x / 2);
            maxY = std::max(maxY, p.offset.y + p.scale.y / 2);
            if (p.offset.y - p.scale.y / 2 <= 0.001f) ++legs;  // parts that touch the ground
        }
        width = maxX - minX;
        height = maxY;
        return legs;
    };
    float w = 0, h = 0;
    EXPECT_EQ(bounds(*SimpleModels::find("ground_creature"), w, h), 4);
    EXPECT_LT(h, 1.2f);
    const SimpleModel* flyer = SimpleModels::find("flying_creature");
    bounds(*flyer, w, h);
    EXPECT_GT(w, 2.0f);  // the wingspan is much wider than the body
    // Part order matters here: the sphere must stay first in the list.
    EXPECT_EQ(flyer->parts.front().shape, Primitive::Sphere);
}
