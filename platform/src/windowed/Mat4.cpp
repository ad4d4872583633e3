/*
 * Builds the renderer's transforms and applies them to points treated as column vectors, so in a
 * product the right-hand matrix acts first. The builders start from the identity and fill in only
 * the entries that differ. projectToScreen chains view and perspective, then does the divide by w
 * that transformPoint leaves to its caller.
 */
#include "Mat4.h"

#include <cmath>

namespace eng::windowed {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(const Vec3& p, float* w) const {
    float in[4] = {p.x, p.y, p.z, 1};
    float out[4];
    for (int row = 0; row < 4; ++row) {
        out[row] = 0;
        for (int k = 0; k < 4; ++k)
            out[row] += at(row, k) * in[k];
    }
    if (w) *w = out[3];
    return {out[0], out[1], out[2]};
}

Mat4 Mat4::translation(const Vec3& t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// Each column is where the rotation sends one of the unit axes.
Mat4 Mat4::rotation(const Quat& q) {
    Mat4 r;
    Vec3 axes[3] = {q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1})};
    for (int col = 0; col < 3; ++col) {
        r.at(0, col) = axes[col].x;
        r.at(1, col) = axes[col].y;
        r.at(2, col) = axes[col].z;
    }
    return r;
}

Mat4 Mat4::scaling(const Vec3& s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

// With x = 1, scale 2, position 5 and no rotation, this order gives 1 * 2 + 5 = 7; translating
// first would give 12.
Mat4 Mat4::placement(const Vec3& position, const Quat& rotation_, const Vec3& scale) {
    return translation(position) * rotation(rotation_) * scaling(scale);
}

// Needs a non-zero aspect and different near and far planes, as it divides by both. A 90 degree
// field of view gives f = 1.
Mat4 Mat4::perspective(float verticalFovDeg, float aspect, float nearPlane, float farPlane) {
    float f = 1.0f / std::tan(verticalFovDeg * kDegToRad * 0.5f);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // View-space z grows away from the camera, so clip w is +z and the near plane maps to -1.
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    // With near 1 and far 3 the row is 2z - 3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1.
    r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
}

// Undoes the camera's placement in reverse: first its position, then its rotation.
Mat4 Mat4::view(const CameraView& camera) {
    Quat inv = camera.rotation.normalized().inverse();
    return rotation(inv) * translation(-camera.position);
}

std::optional<Vec2> projectToScreen(const CameraView& camera, const Vec3& point, int width,
                                    int height) {
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    Mat4 vp = Mat4::perspective(camera.verticalFovDeg, aspect, camera.nearPlane, camera.farPlane) *
              Mat4::view(camera);
    float w = 0;
    Vec3 clip = vp.transformPoint(point, &w);
    // w is the depth along the camera's forward, so this also avoids dividing by zero. Points off
    // to the side still return a position, outside the window's bounds.
    if (w <= 1e-6f) return std::nullopt;
    float nx = clip.x / w, ny = clip.y / w;
    // Maps -1..1 to pixels and flips y: nx = 0.5 on a width of 800 gives 600, and ny = 1 gives row
    // 0.
    return Vec2{(nx * 0.5f + 0.5f) * width, (1 - (ny * 0.5f + 0.5f)) * height};
}

}  // namespace eng::windowed
