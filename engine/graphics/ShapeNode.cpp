/*
 * Keeps one shape as a mesh in node space and redraws it from there. Setters that affect the mesh
 * end in touch(), and draw() calls rebuild() first when dirty_ is set, so several changes before a
 * draw cost one rebuild. rebuild() goes from outlinePoints() through a Paint to the geom
 * functions. draw() then tries the renderer's baked route and falls back to submitMesh().
 */
#include "engine/graphics/ShapeNode.h"

#include <algorithm>

namespace eng {

ShapeNode* ShapeNode::create() { return createAndInit<ShapeNode>(); }

bool ShapeNode::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

namespace {
ShapeNode* make(ShapeNode::Kind k, const Size& size, const Color4B& fill) {
  ShapeNode* s = ShapeNode::create();
  s->setKind(k);
  s->setContentSize(size);
  s->setFillColor(fill);
  return s;
}
}  // namespace

ShapeNode* ShapeNode::createRect(const Size& size, const Color4B& fill) { return make(Kind::RECT, size, fill); }

ShapeNode* ShapeNode::createRoundedRect(const Size& size, float radius, const Color4B& fill) {
  ShapeNode* s = make(Kind::ROUNDED_RECT, size, fill);
  s->setCornerRadius(radius);
  return s;
}

ShapeNode* ShapeNode::createEllipse(const Size& size, const Color4B& fill) { return make(Kind::ELLIPSE, size, fill); }

ShapeNode* ShapeNode::createCircle(float radius, const Color4B& fill) {
  return make(Kind::ELLIPSE, Size(2 * radius, 2 * radius), fill);
}

ShapeNode* ShapeNode::createPolygon(const std::vector<Vec2>& points, const Color4B& fill) {
  // The size passed here is a placeholder: setPoints() works it out from the points.
  ShapeNode* s = make(Kind::POLYGON, Size(), fill);
  s->setPoints(points);
  return s;
}

ShapeNode* ShapeNode::createPolyline(const std::vector<Vec2>& points, float width, const Color4B& color, bool closed) {
  ShapeNode* s = make(Kind::POLYLINE, Size(), color);
  s->setPoints(points);
  s->setLineWidth(width);
  s->setClosed(closed);
  return s;
}

void ShapeNode::setKind(Kind k) { kind_ = k; touch(); }
void ShapeNode::setFillColor(const Color4B& c) { fill_ = c; touch(); }

void ShapeNode::setGradient(const Color4B& from, const Color4B& to, float angleDegrees) {
  // While set, the gradient takes the place of fill_, which is kept and returns with
  // clearGradient().
  gradient_ = true;
  gradFrom_ = from;
  gradTo_ = to;
  gradAngle_ = angleDegrees;
  touch();
}

void ShapeNode::clearGradient() { gradient_ = false; touch(); }

void ShapeNode::setOutline(const Color4B& c, float width) {
  outline_ = c;
  outlineWidth_ = std::max(0.f, width);
  touch();
}

void ShapeNode::setCornerRadius(float r) { radius_ = std::max(0.f, r); touch(); }
void ShapeNode::setLineWidth(float w) { lineWidth_ = std::max(0.f, w); touch(); }
void ShapeNode::setClosed(bool c) { closed_ = c; touch(); }

void ShapeNode::setPoints(const std::vector<Vec2>& points) {
  points_ = points;
  Size s;
  // The size reaches from the origin to the largest x and y: (10, 20) and (80, 5) give 80 by 20.
  // Points at negative coordinates are drawn but do not enlarge it.
  for (const Vec2& p : points_) {
    s.width = std::max(s.width, p.x);
    s.height = std::max(s.height, p.y);
  }
  Node::setContentSize(s);
  touch();
}

void ShapeNode::setContentSize(const Size& s) {
  Node::setContentSize(s);
  // Rectangles and ellipses take their outline from the content size, so a new size needs a new
  // mesh. Polygons and polylines go by their points alone.
  touch();
}

std::vector<Vec2> ShapeNode::outlinePoints() const {
  const Size& s = contentSize_;
  switch (kind_) {
    case Kind::RECT: return geom::roundedRect(Rect(0, 0, s.width, s.height), 0);
    case Kind::ROUNDED_RECT: return geom::roundedRect(Rect(0, 0, s.width, s.height), radius_);
    case Kind::ELLIPSE: return geom::ellipse(Vec2(s.width / 2, s.height / 2), s.width / 2, s.height / 2);
    case Kind::POLYGON:
    case Kind::POLYLINE: return points_;
  }
  return {};
}

void ShapeNode::rebuild() {
  // Cleared before the early return, so a shape with too few points isn't built again at every
  // draw; its mesh stays empty and draw() skips it.
  dirty_ = false;
  mesh_.clear();
  std::vector<Vec2> pts = outlinePoints();
  if (pts.size() < 2) return;
  Paint paint = gradient_ ? Paint::linear(gradFrom_, gradTo_, gradAngle_, pts) : Paint::solid(fill_);
  // A polyline has no inside: the fill colour or gradient paints the line itself, and the outline
  // settings are not used.
  if (kind_ == Kind::POLYLINE) {
    geom::stroke(mesh_, pts, closed_, lineWidth_, paint);
    return;
  }
  // The user's points may form a concave shape and need ear clipping; the other kinds are convex,
  // so a fan is enough.
  if (kind_ == Kind::POLYGON)
    geom::fillPolygon(mesh_, pts, paint);
  else
    geom::fillConvex(mesh_, pts, paint);
  // Added after the fill so that it draws on top. It is centred on the edge, so half its width
  // covers the fill.
  if (outlineWidth_ > 0) geom::stroke(mesh_, pts, true, outlineWidth_, Paint::solid(outline_));
  // Where the outline lies over the fill, two layers blend if either is translucent. Such a shape
  // is kept off the baked route: an outline of alpha 200 gives false, while any shape without an
  // outline gives true.
  bakeable_ = outlineWidth_ == 0 || std::all_of(mesh_.v.begin(), mesh_.v.end(), [](const Vertex& v) { return v.color.a == 255; });
}

void ShapeNode::draw(Renderer& r, const AffineTransform& m, uint8_t opacity, const Color3B& color) {
  if (dirty_) rebuild();
  if (mesh_.empty() || opacity == 0) return;
  if (bakeable_ && (blend_ == BlendFunc::ALPHA_PREMULTIPLIED || blend_ == BlendFunc::ALPHA_NON_PREMULTIPLIED)) {
    static std::vector<Vertex> world;
    world.resize(mesh_.v.size());
    for (size_t i = 0; i < world.size(); ++i) {
      world[i] = mesh_.v[i];
      const Vec2 p = m.apply(Vec2(world[i].x, world[i].y));
      world[i].x = p.x;
      world[i].y = p.y;
    }
    // The baked route gets world positions but untinted colours; tint and opacity travel apart in
    // this one value.
    const Color4B modulate(color.r, color.g, color.b, opacity);
    // When the renderer declines, the shape goes on to submitMesh(), which needs the node-space
    // mesh_ and not `world`, because it applies the transform itself.
    if (r.submitBaked(globalZ_, baked_, world.data(), int(world.size()), mesh_.idx.data(), int(mesh_.idx.size()),
                      modulate))
      return;
  }
  submitMesh(r, globalZ_, m, mesh_, nullptr, blend_, VertexColors::STRAIGHT, opacity, color);
}

}  // namespace eng
