// Small value types shared by the whole engine: vectors, colours, rectangles.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace nw {

constexpr float kPi = 3.14159265358979323846f;
// Multiplying turns degrees into radians; RotationDeg divides by it to go back.
constexpr float kDeg2Rad = kPi / 180.0f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  // Exact comparison without tolerance, so values that went through different arithmetic may
  // differ in the last bits.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit on purpose of use: a Vec2 can be passed where a Vec3 is wanted, and its depth becomes
  // 0.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Works as a tint: white leaves the other colour unchanged, and alpha is multiplied along with
  // the channels.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0-255 components, as colours are usually written.
  static constexpr Color Bytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // Parses "#RRGGBB" or "#RRGGBBAA"; returns false and leaves out unchanged on bad input.
  static bool Parse(const std::string& text, Color& out);
  std::string ToHex() const;
};

// Axis-aligned rectangle given by its lower-left corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool Contains(Vec2 p) const {
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both. A negative width or height contains nothing.
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

inline float Lerp(float a, float b, float t) {
  // t is not clamped: from 0 to 10, a t of 1.5 gives 15. The overloads below inherit this for each
  // component.
  return a + (b - a) * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline Vec2 Rotate(Vec2 v, float degrees) {
  float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
  // Positive angles turn from +x towards +y: (1, 0) by 90 degrees becomes about (0, 1).
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// 2D affine transform (rotation about z, scale, translation) with z carried alongside.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty
  float tz = 0;
  // Scales first, then rotates, then translates. With t = (5, 0), 90 degrees and a scale of (2,
  // 1), the point (1, 0) goes to about (5, 2). The z scale has no effect here.
  static Affine TRS(Vec3 t, float rotZDeg, Vec3 s) {
    float cs = std::cos(rotZDeg * kDeg2Rad), sn = std::sin(rotZDeg * kDeg2Rad);
    Affine m;
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = t.x;
    m.ty = t.y;
    m.tz = t.z;
    return m;
  }
  // The right operand is applied to a point first, so parent * child maps the child's space into
  // the space around the parent. Order matters, except for tz, which is simply added.
  Affine operator*(const Affine& o) const {
    Affine m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    m.tz = tz + o.tz;
    return m;
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, as suits directions and distances rather than points.
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine Inverse() const {
    float det = a * d - b * c;
    Affine m;
    // A matrix flattened by a zero scale has no inverse. The identity is returned instead of
    // dividing by a determinant near zero, and its tz is 0 as well.
    if (std::fabs(det) < 1e-12f) return m;
    float id = 1.0f / det;
    m.a = d * id;
    m.b = -b * id;
    m.c = -c * id;
    m.d = a * id;
    // The translation is undone through the already inverted linear part, so m.a to m.d must be
    // set before this. For scale 2 and tx 10, m.a is 0.5 and m.tx is -5.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    m.tz = -tz;
    return m;
  }
  // Length of the transformed x axis, so a mirrored scale of -2 reads as 2.
  float ScaleX() const { return std::sqrt(a * a + b * b); }
  float ScaleY() const { return std::sqrt(c * c + d * d); }
  // Angle of the transformed x axis, between -180 and 180 degrees. A negative x scale shows up
  // here as a half turn.
  float RotationDeg() const { return std::atan2(b, a) / kDeg2Rad; }
};

}  // namespace nw
