/*
 * Small value types for vectors and colours, with exact comparison, per-axis vector arithmetic and
 * a tolerant comparison for Vec3.
 */
#pragma once
#include <cmath>

namespace slidecoop::platform {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

// Positions are in canvas units (see platform/Canvas.h),
// origin at the parent's origin, y pointing up.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
    Vec3 Scaled(const Vec3& s) const { return {x * s.x, y * s.y, z * s.z}; }
};

// Each axis is compared by itself, so eps is not a distance: with eps 1, (0,0,0) and (1,1,1) are
// near although about 1.73 apart.
inline bool Near(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace slidecoop::platform
