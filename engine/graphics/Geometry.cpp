/*
 * Builds shapes as indexed triangles and hands them to the renderer. The outline functions return
 * rings of points, which the fills and stroke() turn into vertices coloured by Paint::at().
 * Whatever adds triangles appends to the Mesh and numbers them from the vertex count it finds, so
 * several shapes can share one mesh and later ones draw over earlier ones. submitMesh() is the
 * last step: it moves a copy of the vertices to world space, tints them and leaves the mesh itself
 * untouched.
 */
#include "engine/graphics/Geometry.h"

#include <cmath>

namespace eng {

Paint Paint::linear(Color4B from, Color4B to, float angleDegrees, const std::vector<Vec2>& pts) {
  Paint p{from, to};
  float a = degToRad(angleDegrees);
  p.dir = Vec2(std::cos(a), std::sin(a));
  if (pts.empty()) return p;
  // Projects the points on the direction; the least and greatest projections become the two ends
  // of the gradient. With no points the range stays 0 to 0 and at() answers `from`.
  p.lo = p.hi = pts[0].dot(p.dir);
  for (const Vec2& q : pts) {
    p.lo = std::min(p.lo, q.dot(p.dir));
    p.hi = std::max(p.hi, q.dot(p.dir));
  }
  return p;
}

Color4B Paint::at(Vec2 q) const {
  // An empty range would divide by zero below, so it counts as solid.
  if (from == to || hi <= lo) return from;
  // Points beyond the range take the nearer end colour. With lo 0, hi 200 and a projection of 50,
  // t is 0.25, and a channel going from 0 to 255 becomes 64.
  float t = std::clamp((q.dot(dir) - lo) / (hi - lo), 0.f, 1.f);
  auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (b - a) * t)); };
  return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

namespace geom {

namespace {

int addVertex(Mesh& m, Vec2 p, Color4B c, float u = 0, float v = 0) {
  m.v.push_back({p.x, p.y, c, u, v});
  return int(m.v.size()) - 1;
}

void tri(Mesh& m, int a, int b, int c) {
  m.idx.push_back(a);
  m.idx.push_back(b);
  m.idx.push_back(c);
}

// Shoelace sum: positive for a counter-clockwise ring, negative for a clockwise one. fillPolygon()
// needs the sign only.
float signedArea(const std::vector<Vec2>& p) {
  float s = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) s += p[j].cross(p[i]);
  return s / 2;
}

// Without repeated neighbours (they have no direction); closes nothing.
std::vector<Vec2> distinct(const std::vector<Vec2>& pts, bool closed) {
  std::vector<Vec2> out;
  for (const Vec2& p : pts)
    if (out.empty() || p.distance(out.back()) > 1e-4f) out.push_back(p);
  // A closed ring joins its last point to the first by itself, so a repeated first point at the
  // end would make an edge without direction.
  if (closed && out.size() > 1 && out.front().distance(out.back()) <= 1e-4f) out.pop_back();
  return out;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so an ear touching another
// corner is refused.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return (b - a).cross(p - a) >= 0 && (c - b).cross(p - b) >= 0 && (a - c).cross(p - c) >= 0;
}

}  // namespace

int segmentsFor(float radius) {
  radius = std::abs(radius);
  if (radius <= 0.5f) return 8;
  // A chord over an angle `step` strays radius * (1 - cos(step / 2)) from the arc; this solves for
  // a stray of 0.25. Radius 100 gives a step of about 0.1415 and so 45 segments.
  float step = 2 * std::acos(std::max(-1.f, 1 - 0.25f / radius));
  return std::clamp(int(std::ceil(2 * kPi / step)), 8, 256);
}

std::vector<Vec2> ellipse(Vec2 c, float rx, float ry, int segments, float start) {
  if (segments <= 0) segments = segmentsFor(std::max(rx, ry));
  std::vector<Vec2> pts;
  pts.reserve(segments);
  for (int i = 0; i < segments; ++i) {
    // Divides by the segment count, so the last point stops one step before the start and the ring
    // holds no duplicate.
    float a = start + 2 * kPi * float(i) / float(segments);
    pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return pts;
}

std::vector<Vec2> roundedRect(Rect r, float radius) {
  // A corner can't take more than half the shorter side: a 100 by 40 rectangle limits the radius
  // to 20.
  radius = std::clamp(radius, 0.f, std::min(r.size.width, r.size.height) / 2);
  if (radius <= 0)
    return {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()}, {r.getMaxX(), r.getMaxY()}, {r.getMinX(), r.getMaxY()}};
  // Steps for each quarter turn. Radius 100 gives 45 / 4 = 11 steps, so 12 points a corner.
  int per = std::max(2, segmentsFor(radius) / 4);
  // The order matches the arcs below: the first runs from -90 to 0 degrees round the bottom right
  // corner, and each next one starts a quarter turn later. Together they make one
  // counter-clockwise ring.
  const Vec2 centres[4] = {{r.getMaxX() - radius, r.getMinY() + radius},
                           {r.getMaxX() - radius, r.getMaxY() - radius},
                           {r.getMinX() + radius, r.getMaxY() - radius},
                           {r.getMinX() + radius, r.getMinY() + radius}};
  std::vector<Vec2> pts;
  for (int k = 0; k < 4; ++k) {
    float a0 = -kPi / 2 + k * kPi / 2;
    for (int i = 0; i <= per; ++i) {
      float a = a0 + (kPi / 2) * float(i) / float(per);
      pts.push_back(centres[k] + Vec2(std::cos(a), std::sin(a)) * radius);
    }
  }
  // When the radius is half a side, neighbouring arcs meet in the same point; distinct() drops the
  // repeat.
  return distinct(pts, true);
}

std::vector<Vec2> capsule(Vec2 a, Vec2 b, float r) {
  Vec2 d = b - a;
  // When both ends coincide there is no direction; any base angle will do, as the two half turns
  // then make a full circle.
  float base = d.lengthSquared() > 0 ? d.getAngle() : 0;
  int half = std::max(4, segmentsFor(r) / 2);
  std::vector<Vec2> pts;
  for (int i = 0; i <= half; ++i) {  // cap round b, then round a
    float t = base - kPi / 2 + kPi * float(i) / float(half);
    pts.push_back(b + Vec2(std::cos(t), std::sin(t)) * r);
  }
  for (int i = 0; i <= half; ++i) {
    float t = base + kPi / 2 + kPi * float(i) / float(half);
    pts.push_back(a + Vec2(std::cos(t), std::sin(t)) * r);
  }
  return distinct(pts, true);
}

void fillConvex(Mesh& m, const std::vector<Vec2>& pts, const Paint& paint) {
  if (pts.size() < 3) return;
  int base = int(m.v.size());
  for (const Vec2& p : pts) addVertex(m, p, paint.at(p));
  // Each triangle shares the first point, which covers the shape exactly only if it is convex: n
  // points give n - 2 triangles.
  for (int i = 1; i + 1 < int(pts.size()); ++i) tri(m, base, base + i, base + i + 1);
}

void fillPolygon(Mesh& m, const std::vector<Vec2>& input, const Paint& paint) {
  std::vector<Vec2> pts = distinct(input, true);
  if (pts.size() < 3) return;
  // The corner test and inTriangle() below both assume a counter-clockwise ring.
  if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  int base = int(m.v.size());
  for (const Vec2& p : pts) addVertex(m, p, paint.at(p));
  // The corners not yet cut off, as indices into pts. The vertices are all in the mesh already, so
  // cutting an ear adds three indices and no vertex.
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = int(i);
  while (ring.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size() && !clipped; ++i) {
      int a = ring[(i + ring.size() - 1) % ring.size()], b = ring[i], c = ring[(i + 1) % ring.size()];
      if ((pts[b] - pts[a]).cross(pts[c] - pts[b]) <= 0) continue;  // reflex or flat
      bool empty = true;
      // A corner is an ear only if no other remaining corner lies in its triangle; otherwise the
      // triangle would cover ground outside the polygon.
      for (int k : ring)
        if (k != a && k != b && k != c && inTriangle(pts[k], pts[a], pts[b], pts[c])) empty = false;
      if (!empty) continue;
      tri(m, base + a, base + b, base + c);
      // Without its tip the ring is a polygon with one corner fewer, and the search starts again.
      // Five corners take two cuts and leave the last triangle to the loop at the end.
      ring.erase(ring.begin() + long(i));
      clipped = true;
    }
    if (!clipped) break;  // not simple: fan what is left
  }
  for (size_t i = 1; i + 1 < ring.size(); ++i) tri(m, base + ring[0], base + ring[i], base + ring[i + 1]);
}

void stroke(Mesh& m, const std::vector<Vec2>& input, bool closed, float width, const Paint& paint) {
  std::vector<Vec2> pts = distinct(input, closed);
  const int n = int(pts.size());
  if (n < 2 || width <= 0) return;
  // Closing two points would draw the same line again on top of itself.
  if (n == 2) closed = false;
  const float hw = width / 2;
  auto normal = [](Vec2 d) { d = d.getNormalized(); return Vec2(-d.y, d.x); };
  int base = int(m.v.size());
  for (int i = 0; i < n; ++i) {
    bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    // An open line's ends have one neighbour, so they borrow the normal of their only segment and
    // end square.
    Vec2 nIn = hasPrev ? normal(pts[i] - pts[(i + n - 1) % n]) : Vec2();
    Vec2 nOut = hasNext ? normal(pts[(i + 1) % n] - pts[i]) : Vec2();
    if (!hasPrev) nIn = nOut;
    if (!hasNext) nOut = nIn;
    Vec2 mitre = (nIn + nOut).getNormalized();
    float len = hw;
    if (mitre.lengthSquared() < 1e-6f) {
      mitre = nOut;  // a full turn back
    } else {
      // Lengthens the mitre so that both segments keep their full width at the bend. At a right
      // angle with width 10 the dot product is 0.707, giving 5 / 0.707 = 7.07; the cap here is 15.
      len = std::min(hw / std::max(mitre.dot(nOut), 1e-3f), 3 * hw);
    }
    Vec2 l = pts[i] + mitre * len, r = pts[i] - mitre * len;
    addVertex(m, l, paint.at(l));
    addVertex(m, r, paint.at(r));
  }
  int segs = closed ? n : n - 1;
  for (int i = 0; i < segs; ++i) {
    // Point i owns vertices base + 2i (left) and base + 2i + 1 (right). The modulo leads a closed
    // line's last segment back to the first pair.
    int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
    tri(m, a, a + 1, b + 1);
    tri(m, a, b + 1, b);
  }
}

void quad(Mesh& m, Rect r, Color4B c) {
  int a = addVertex(m, {r.getMinX(), r.getMinY()}, c);
  addVertex(m, {r.getMaxX(), r.getMinY()}, c);
  addVertex(m, {r.getMaxX(), r.getMaxY()}, c);
  addVertex(m, {r.getMinX(), r.getMaxY()}, c);
  tri(m, a, a + 1, a + 2);
  tri(m, a, a + 2, a + 3);
}

}  // namespace geom

void submitMesh(Renderer& r, float globalZ, const AffineTransform& m, const Vertex* v, int nv, const int* idx,
                int ni, Texture* tex, BlendFunc blend, VertexColors colors, uint8_t opacity, const Color3B& tint,
                int indexBase) {
  if (nv <= 0 || ni <= 0) return;
  // Kept between calls to save allocations. The next call overwrites both buffers, so their
  // contents count only until submit() returns.
  static std::vector<Vertex> world;
  static std::vector<int> local;
  world.resize(size_t(nv));
  bool premul = colors == VertexColors::PREMULTIPLIED;
  for (int i = 0; i < nv; ++i) {
    Vertex w = v[i];
    Vec2 p = m.apply(Vec2(w.x, w.y));
    w.x = p.x;
    w.y = p.y;
    // Straight colours scale alpha only; premultiplied ones scale everything.
    unsigned k = premul ? opacity : 255;
    // With opacity 128 and a white tint, a red of 200 stays 200 when straight and becomes 100 when
    // premultiplied. Alpha 200 becomes 100 in both cases.
    w.color.r = uint8_t(w.color.r * tint.r * k / (255 * 255));
    w.color.g = uint8_t(w.color.g * tint.g * k / (255 * 255));
    w.color.b = uint8_t(w.color.b * tint.b * k / (255 * 255));
    w.color.a = uint8_t(w.color.a * opacity / 255);
    world[size_t(i)] = w;
  }
  const int* ix = idx;
  if (indexBase != 0) {
    local.resize(size_t(ni));
    // A part's indices count from the start of the whole mesh, while `world` holds just the part:
    // with a base of 40, index 42 becomes 2.
    for (int i = 0; i < ni; ++i) local[size_t(i)] = idx[i] - indexBase;
    ix = local.data();
  }
  r.submit(globalZ, tex, world.data(), nv, ix, ni, blend, colors);
}

}  // namespace eng
