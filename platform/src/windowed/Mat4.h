#pragma once
// A 4x4 matrix for the renderer, column-major as OpenGL reads it. The world is left-handed
// (+x right, +y up, +z forward) and so is view space: the camera looks along +z.
#include <optional>

#include "RenderFrame.h"

namespace eng::windowed {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    // Transforms a point (w = 1) and returns x, y, z and the clip w in `w`.
    Vec3 transformPoint(const Vec3& p, float* w = nullptr) const;

    static Mat4 translation(const Vec3& t);
    static Mat4 rotation(const Quat& q);
    static Mat4 scaling(const Vec3& s);
    // Translation * rotation * scale, the usual placement of an object.
    static Mat4 placement(const Vec3& position, const Quat& rotation, const Vec3& scale);
    static Mat4 perspective(float verticalFovDeg, float aspect, float nearPlane, float farPlane);
    static Mat4 view(const CameraView& camera);
};

// Where a world point lands on a width x height window (pixels, top-left origin), or nothing
// when it is behind the camera.
std::optional<Vec2> projectToScreen(const CameraView& camera, const Vec3& point, int width,
                                    int height);

}  // namespace eng::windowed
