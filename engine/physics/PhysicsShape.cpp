/*
 * Keeps collision geometry in design units around the body's origin and turns it into Box2D shapes
 * on demand. The factories store convex pieces with the offset already added, while a circle keeps
 * its radius and offset and has no pieces. Area and mass are worked out from that stored geometry,
 * so they need no body; createFixtures puts the same geometry on a body and remembers the
 * fixtures. Each fixture carries its shape's address as user data, which is valid only while the
 * shape lives.
 */
#include "engine/physics/PhysicsShape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/B2Convert.h"

namespace eng {

using namespace b2conv;

namespace {
// Box2D refuses shapes without area; smaller sizes are raised to this.
constexpr float kMinExtent = 0.1f;

float atLeastMin(float v, const char* what) {
  // NaN fails this comparison too, so it is replaced by the minimum just like a negative size.
  if (v >= kMinExtent) return v;
  logWarn("physics: %s %g is too small, using %g", what, double(v), double(kMinExtent));
  return kMinExtent;
}

std::vector<Vec2> rectangle(Vec2 centre, float hw, float hh) {
  return {centre + Vec2(-hw, -hh), centre + Vec2(hw, -hh), centre + Vec2(hw, hh), centre + Vec2(-hw, hh)};
}

// Convex hull, counter-clockwise, without points closer than kMinExtent (which
// Box2D would weld into a degenerate polygon and refuse).
std::vector<Vec2> convexHull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return {};
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  // Positive when o, a, b turn left. The loops below drop the middle point at zero as well, so (0,
  // 0), (1, 0), (2, 0) loses (1, 0) and no collinear points remain.
  auto turn = [](Vec2 o, Vec2 a, Vec2 b) { return (a - o).cross(b - o); };
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The way back from right to left builds the upper chain; t keeps the loop from popping points
  // of the finished lower chain.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && turn(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The upper chain ends on the starting point again, so that repeat is cut off.
  h.resize(k - 1);
  std::vector<Vec2> out;
  for (const Vec2& v : h)
    if (out.empty() || v.distance(out.back()) >= kMinExtent) out.push_back(v);
  while (out.size() > 1 && out.back().distance(out.front()) < kMinExtent) out.pop_back();
  return out.size() >= 3 ? out : std::vector<Vec2>{};
}

// Pieces are convex hulls of well-separated points (see above), which Box2D accepts.
void makePolygon(const std::vector<Vec2>& piece, b2PolygonShape* out) {
  // Large enough for each piece: rectangles have four corners, and createPolygon caps its input at
  // this size before the hull, which can only drop points.
  b2Vec2 v[b2_maxPolygonVertices];
  for (size_t i = 0; i < piece.size(); ++i) v[i] = toB2(piece[i]);
  out->Set(v, int32(piece.size()));
}

float polygonArea(const std::vector<Vec2>& p) {
  float a = 0;
  // Shoelace sum: the square (0, 0), (2, 0), (2, 2), (0, 2) adds 0 + 4 + 4 + 0 = 8, halved to 4.
  for (size_t i = 0; i < p.size(); ++i) a += p[i].cross(p[(i + 1) % p.size()]);
  return std::fabs(a) * 0.5f;
}
}  // namespace

PhysicsShape* PhysicsShape::make(Type t, const PhysicsMaterial& m, const Vec2& offset) {
  auto* s = new PhysicsShape();
  s->type_ = t;
  s->material_ = m;
  s->offset_ = offset;
  s->autorelease();
  return s;
}

PhysicsShape* PhysicsShape::createBox(const Size& size, const PhysicsMaterial& m, const Vec2& offset) {
  PhysicsShape* s = make(Type::BOX, m, offset);
  s->pieces_.push_back(rectangle(offset, atLeastMin(size.width, "box width") / 2,
                                 atLeastMin(size.height, "box height") / 2));
  return s;
}

PhysicsShape* PhysicsShape::createCircle(float radius, const PhysicsMaterial& m, const Vec2& offset) {
  PhysicsShape* s = make(Type::CIRCLE, m, offset);
  s->radius_ = atLeastMin(radius, "circle radius");
  return s;
}

PhysicsShape* PhysicsShape::createPolygon(const Vec2* points, int count, const PhysicsMaterial& m,
                                          const Vec2& offset) {
  if (!points || count < 3 || count > b2_maxPolygonVertices) {
    logError("physics: a polygon needs 3 to %d points, got %d", b2_maxPolygonVertices, count);
    return nullptr;
  }
  std::vector<Vec2> p;
  for (int i = 0; i < count; ++i) p.push_back(points[i] + offset);
  p = convexHull(std::move(p));
  if (p.empty()) {
    logError("physics: a polygon of %d points has no area", count);
    return nullptr;
  }
  PhysicsShape* s = make(Type::POLYGON, m, offset);
  s->pieces_.push_back(std::move(p));
  return s;
}

PhysicsShape* PhysicsShape::createEdgeBox(const Size& size, const PhysicsMaterial& m, float border,
                                          const Vec2& offset) {
  PhysicsShape* s = make(Type::EDGE_BOX, m, offset);
  const float hw = size.width / 2, hh = size.height / 2, t = atLeastMin(border, "edge-box border");
  // The border is used as a half extent, so walls are twice as thick and centred on the box's
  // edge. For size 100 by 50 and border 1, the top wall spans x -51 to 51 and y 24 to 26; the
  // extra length closes the corners.
  s->pieces_.push_back(rectangle(offset + Vec2(0, hh), hw + t, t));   // top
  s->pieces_.push_back(rectangle(offset + Vec2(0, -hh), hw + t, t));  // bottom
  s->pieces_.push_back(rectangle(offset + Vec2(-hw, 0), t, hh + t));  // left
  s->pieces_.push_back(rectangle(offset + Vec2(hw, 0), t, hh + t));   // right
  return s;
}

float PhysicsShape::getArea() const {
  if (type_ == Type::CIRCLE) return kPi * radius_ * radius_;
  float a = 0;
  for (auto& p : pieces_) a += polygonArea(p);
  return a;
}

void PhysicsShape::computeMass(float density, b2MassData* out) const {
  *out = b2MassData{0, b2Vec2_zero, 0};
  // Merges one piece into the running total. Centres are weighted by mass: 1 at x 0 and 3 at x 4
  // give x 3. Box2D reports each inertia about the body's origin, so those simply add up. The
  // density goes to Box2D unconverted, so it must already be in its units.
  auto add = [&](const b2Shape& s) {
    b2MassData md;
    s.ComputeMass(&md, density);
    out->center = (out->mass * out->center + md.mass * md.center);
    out->mass += md.mass;
    // With zero density there is no mass to divide by, so the centre falls back to the origin.
    out->center = out->mass > 0 ? (1.0f / out->mass) * out->center : b2Vec2_zero;
    out->I += md.I;
  };
  if (type_ == Type::CIRCLE) {
    b2CircleShape c;
    c.m_p = toB2(offset_);
    c.m_radius = toB2(radius_);
    add(c);
    return;
  }
  for (auto& piece : pieces_) {
    b2PolygonShape poly;
    makePolygon(piece, &poly);
    add(poly);
  }
}

void PhysicsShape::createFixtures(b2Body* body) {
  // Only forgets the old pointers; no fixture is destroyed here.
  fixtures_.clear();
  b2FixtureDef def;
  def.density = densityToB2(material_.density);
  def.friction = material_.friction;
  def.restitution = material_.restitution;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  if (type_ == Type::CIRCLE) {
    b2CircleShape c;
    c.m_p = toB2(offset_);
    c.m_radius = toB2(radius_);
    // CreateFixture clones the shape, so pointing at a local is fine.
    def.shape = &c;
    fixtures_.push_back(body->CreateFixture(&def));
    return;
  }
  for (auto& piece : pieces_) {
    b2PolygonShape poly;
    makePolygon(piece, &poly);
    def.shape = &poly;
    fixtures_.push_back(body->CreateFixture(&def));
  }
}

}  // namespace eng
