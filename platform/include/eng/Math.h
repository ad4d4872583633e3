#pragma once
// Small vector and rotation types of the engine. World conventions: +y up, +z forward,
// +x right; yaw in degrees about +y (0 looks along +z, 90 along +x); pitch in degrees,
// positive looking up.
#include <cmath>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-8f ? *this / l : Vec3{};
    }
};

inline constexpr Vec3 operator*(float s, const Vec3& v) {
    return v * s;
}
inline constexpr float dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(const Vec3& a, const Vec3& b) {
    return (a - b).length();
}

// Unit quaternion rotation.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static Quat identity() { return {}; }
    static Quat axisAngle(const Vec3& axis, float degrees) {
        Vec3 a = axis.normalized();
        float h = degrees * kDegToRad * 0.5f;
        // No turn (most pitches and rolls) needs no sine: it is the angle itself, sign and
        // all, and the cosine is 1.
        if (h == 0) return {a.x * h, a.y * h, a.z * h, 1};
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Yaw about +y, then pitch (positive looks up), then roll about the view axis.
    static Quat fromYawPitchRoll(float yawDeg, float pitchDeg, float rollDeg = 0) {
        return axisAngle({0, 1, 0}, yawDeg) * axisAngle({1, 0, 0}, -pitchDeg) *
               axisAngle({0, 0, 1}, rollDeg);
    }
    // Rotation that looks along `forward` with +y as the up hint.
    static Quat lookRotation(const Vec3& forward) {
        Vec3 f = forward.normalized();
        if (f.length() == 0) return {};
        float yaw = std::atan2(f.x, f.z) * kRadToDeg;
        // Level headings (most of them) have an arcsine of their own zero, sign and all.
        float pitch = f.y == 0 ? f.y * kRadToDeg
                               : std::asin(std::fmax(-1.0f, std::fmin(1.0f, f.y))) * kRadToDeg;
        return fromYawPitchRoll(yaw, pitch);
    }

    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vec3 rotate(const Vec3& v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-8f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }

    Vec3 forward() const { return rotate({0, 0, 1}); }
    Vec3 right() const { return rotate({1, 0, 0}); }
    Vec3 up() const { return rotate({0, 1, 0}); }
    // Heading of the forward vector, in degrees (0 along +z, 90 along +x).
    float yaw() const {
        Vec3 f = forward();
        return std::atan2(f.x, f.z) * kRadToDeg;
    }
    float pitch() const {
        Vec3 f = forward();
        return std::asin(std::fmax(-1.0f, std::fmin(1.0f, f.y))) * kRadToDeg;
    }
};

}  // namespace eng
