/*
 * Collects shapes in one shared mesh and submits them later. Each shape's geometry calls run
 * between begin() and end(), which record the range of vertices and indices they appended as a
 * part. draw() walks the parts in the order they were added. Shapes stay until clear(), so
 * redrawing a changing picture needs a clear() first, or the old shapes remain.
 */
#include "engine/graphics/DrawNode.h"

namespace eng {

namespace {
Color4B bytes(const Color4F& c) { return c.toColor4B(); }
}  // namespace

DrawNode* DrawNode::create() { return createAndInit<DrawNode>(); }

// There is one open_ slot, so pairs must not nest; drawRect() and drawCircle() call drawPoly()
// outside any pair of their own.
void DrawNode::begin() { open_ = {int(mesh_.v.size()), 0, int(mesh_.idx.size()), 0}; }

void DrawNode::end() {
  // If the mesh grew from 12 to 16 vertices since begin(), nv is 4.
  open_.nv = int(mesh_.v.size()) - open_.v0;
  open_.ni = int(mesh_.idx.size()) - open_.i0;
  // A call that added no indices, such as drawPoints() with n of 0, leaves no part.
  if (open_.ni > 0) parts_.push_back(open_);
}

void DrawNode::drawPoint(const Vec2& p, float size, const Color4F& c) { drawPoints(&p, 1, size, c); }

void DrawNode::drawPoints(const Vec2* points, unsigned n, float size, const Color4F& c) {
  if (!points || size <= 0) return;
  begin();
  float h = size / 2;
  for (unsigned i = 0; i < n; ++i) geom::quad(mesh_, Rect(points[i].x - h, points[i].y - h, size, size), bytes(c));
  end();
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& c) {
  if (radius <= 0) return;
  begin();
  geom::fillConvex(mesh_, geom::ellipse(centre, radius, radius), Paint::solid(bytes(c)));
  end();
}

void DrawNode::drawSegment(const Vec2& a, const Vec2& b, float radius, const Color4F& c) {
  if (radius <= 0) return;
  begin();
  geom::fillConvex(mesh_, geom::capsule(a, b, radius), Paint::solid(bytes(c)));
  end();
}

void DrawNode::drawLine(const Vec2& a, const Vec2& b, const Color4F& c) {
  begin();
  geom::stroke(mesh_, {a, b}, false, 1, Paint::solid(bytes(c)));
  end();
}

void DrawNode::drawPoly(const Vec2* verts, unsigned n, bool closed, const Color4F& c) {
  if (!verts) return;
  begin();
  geom::stroke(mesh_, std::vector<Vec2>(verts, verts + n), closed, 1, Paint::solid(bytes(c)));
  end();
}

void DrawNode::drawRect(const Vec2& o, const Vec2& d, const Color4F& c) {
  const Vec2 v[4] = {o, {d.x, o.y}, d, {o.x, d.y}};
  drawPoly(v, 4, true, c);
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4F& c) {
  begin();
  // The corners may come in either order: (5, 8) and (2, 4) give origin (2, 4) and size 3 by 4.
  geom::quad(mesh_, Rect(std::min(o.x, d.x), std::min(o.y, d.y), std::abs(d.x - o.x), std::abs(d.y - o.y)), bytes(c));
  end();
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
  begin();
  geom::fillConvex(mesh_, {a, b, c}, Paint::solid(bytes(color)));
  end();
}

void DrawNode::drawPolygon(const Vec2* verts, int n, const Color4F& fill, float borderWidth, const Color4F& border) {
  if (!verts || n < 2) return;
  std::vector<Vec2> pts(verts, verts + n);
  // The fill is skipped only when no channel is above 0; alpha 0 with some red still fills.
  if (fill.a > 0 || fill.r > 0 || fill.g > 0 || fill.b > 0) {
    begin();
    geom::fillPolygon(mesh_, pts, Paint::solid(bytes(fill)));
    end();
  }
  // The border is its own part after the fill, so it is submitted later.
  if (borderWidth > 0) {
    begin();
    geom::stroke(mesh_, pts, true, borderWidth, Paint::solid(bytes(border)));
    end();
  }
}

void DrawNode::drawCircle(const Vec2& centre, float radius, float angle, unsigned segments, bool lineToCentre,
                          const Color4F& c, float sx, float sy) {
  if (radius <= 0) return;
  auto pts = geom::ellipse(centre, radius * sx, radius * sy, int(segments), angle);
  // The outline is closed by hand before the spoke to the centre. The path then stays open, since
  // closing it would add a second line from the centre to the first point.
  if (lineToCentre) {
    pts.push_back(pts.front());
    pts.push_back(centre);
  }
  drawPoly(pts.data(), unsigned(pts.size()), !lineToCentre, c);
}

void DrawNode::drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned segments, const Color4F& c,
                               float sx, float sy) {
  if (radius <= 0) return;
  begin();
  geom::fillConvex(mesh_, geom::ellipse(centre, radius * sx, radius * sy, int(segments), angle),
                   Paint::solid(bytes(c)));
  end();
}

// Parts are offsets into the mesh, so both must be emptied together.
void DrawNode::clear() {
  mesh_.clear();
  parts_.clear();
}

void DrawNode::draw(Renderer& r, const AffineTransform& m, uint8_t opacity, const Color3B& color) {
  // The blend is read here, so changing it also affects shapes already recorded.
  const VertexColors colors = literalColors(blend_);
  for (const Part& p : parts_)
    submitMesh(r, globalZ_, m, mesh_.v.data() + p.v0, p.nv, mesh_.idx.data() + p.i0, p.ni, nullptr, blend_, colors,
               opacity, color, p.v0);
}

}  // namespace eng
