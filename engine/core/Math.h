/*
 * Does arithmetic on points, rectangles, colours and affine transforms, as plain values without
 * shared state. Defaults are zero for points and rectangles, white for colours (opaque where there
 * is alpha) and identity for transforms. AffineTransform works on the other types: it maps points,
 * directions and rectangles, and transforms combine by multiplication. Equality is exact, so
 * floats computed by different routes may compare unequal.
 */
#pragma once
// Small value types of the design space: points, sizes, rectangles, colours
// and 2D affine transforms. Design space is 1280x720, origin bottom-left, y up.
#include <cmath>
#include <cstdint>
#include <algorithm>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.0f; }
inline float radToDeg(float r) { return r * 180.0f / kPi; }

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Vec2& o) const { return !(*this == o); }
  float length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root where lengths are only compared: (3, 4) gives 25 here and 5 from length.
  float lengthSquared() const { return x * x + y * y; }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  float dot(const Vec2& o) const { return x * o.x + y * o.y; }
  // Positive when o lies counter-clockwise from this vector: (1, 0) with (0, 1) gives 1, and
  // swapped gives -1.
  float cross(const Vec2& o) const { return x * o.y - y * o.x; }
  // A zero vector stays zero instead of being divided by its length.
  Vec2 getNormalized() const { float l = length(); return l > 0 ? Vec2(x / l, y / l) : Vec2(); }
  float getAngle() const { return std::atan2(y, x); }  // radians, counter-clockwise from +x
  // Counter-clockwise for positive angles: (1, 0) turned by kPi / 2 lands on (0, 1), up to
  // rounding.
  Vec2 rotated(float rad) const { float c = std::cos(rad), s = std::sin(rad); return {x * c - y * s, x * s + y * c}; }
  // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
  static Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
};
inline Vec2 operator*(float s, const Vec2& v) { return v * s; }
inline bool isFinite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  float getMinX() const { return origin.x; }
  float getMaxX() const { return origin.x + size.width; }
  float getMinY() const { return origin.y; }
  float getMaxY() const { return origin.y + size.height; }
  float getMidX() const { return origin.x + size.width / 2; }
  float getMidY() const { return origin.y + size.height / 2; }
  bool containsPoint(const Vec2& p) const {
    // All four edges belong to the rectangle, so a point on a border shared by two rectangles is
    // in both.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  bool intersectsRect(const Rect& r) const {
    // True unless a gap separates them on some axis. Touching counts: spans 0..10 and 10..20 meet.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
  }
  // The smallest rectangle around both. A default Rect is not neutral here, as it sits at the
  // origin: joined with Rect(10, 10, 5, 5) it gives Rect(0, 0, 15, 15).
  Rect unionWithRect(const Rect& r) const {
    float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Color3B& o) const { return !(*this == o); }
  static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW;
};
// Defined outside the struct because the type is incomplete inside its own body; inline lets the
// header be included in several source files.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Not explicit, so a Color3B can be passed where a Color4B is wanted and comes out opaque.
  constexpr Color4B(const Color3B& c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
  bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color4F() = default;
  constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
  Color4B toColor4B() const {
    // Clamped before the cast, since 1.2 would scale to 306 and wrap to 50 in a byte. Rounding to
    // the nearest step brings a colour made from bytes back unchanged.
    auto q = [](float v) { return (uint8_t)std::lround(std::clamp(v, 0.f, 1.f) * 255.f); };
    return {q(r), q(g), q(b), q(a)};
  }
  bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Column-vector 2D affine transform: x' = a*x + c*y + tx ; y' = b*x + d*y + ty.
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static AffineTransform identity() { return {}; }
  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves the translation out, for directions and offsets, which have no position.
  Vec2 applyVector(const Vec2& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // (this ∘ o): apply o first, then this.
  AffineTransform operator*(const AffineTransform& o) const {
    // The first four terms multiply the linear parts; the last two send o's translation through
    // this transform. Scaling by 2 times a shift by 10 gives tx = 2 * 10 + 0 = 20.
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  AffineTransform inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as one with a zero scale, cannot be undone; the
    // identity is returned rather than dividing by zero.
    if (det == 0) return {};
    float id = 1.0f / det;
    AffineTransform r;
    r.a = d * id; r.b = -b * id; r.c = -c * id; r.d = a * id;
    // Needs the inverted linear part from the line above. With scale 2 and shift 10, r.a is 0.5
    // and r.tx is -5: 3 maps to 16, and 16 * 0.5 - 5 is 3 again.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  Rect applyRect(const Rect& rc) const {
    // All four corners are needed: turned by 45 degrees, the corners (0, 0) and (1, 1) of a unit
    // square both land on x = 0, and the other two set the width.
    Vec2 p[4] = {apply({rc.getMinX(), rc.getMinY()}), apply({rc.getMaxX(), rc.getMinY()}),
                 apply({rc.getMinX(), rc.getMaxY()}), apply({rc.getMaxX(), rc.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    // Taking minima and maxima also keeps the size positive when the transform mirrors. The result
    // is the upright box around the mapped shape, so a rotated rectangle gets a larger one.
    for (auto& q : p) { x0 = std::min(x0, q.x); x1 = std::max(x1, q.x); y0 = std::min(y0, q.y); y1 = std::max(y1, q.y); }
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
};

}  // namespace eng
