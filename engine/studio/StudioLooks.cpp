// Looks of studio nodes: an image and placeholder shapes in a content box.
#include <algorithm>
#include <cmath>

#include "engine/graphics/ShapeNode.h"
#include "engine/render/Renderer.h"
#include "engine/studio/StudioBuilder.h"
#include "engine/ui/Look.h"

namespace eng {

namespace {

// A shape without a size takes the owner's size but keeps its own origin: at (5, 5) in an owner of
// 100x40 it covers 5..105 by 5..45. One positive side counts as a size, so 0x10 stays zero wide.
Rect boxIn(const ShapeDesc& s, const Size& owner) {
  if (s.box.size.width > 0 || s.box.size.height > 0) return s.box;
  return Rect(s.box.origin.x, s.box.origin.y, owner.width, owner.height);
}

ShapeNode* makeShape(const ShapeDesc& s, const Size& owner) {
  const Color4B fill = s.hasFill ? s.fill : Color4B(0, 0, 0, 0);
  const Rect box = boxIn(s, owner);
  ShapeNode* n = nullptr;
  switch (s.kind) {
    case ShapeDesc::Kind::RECT: n = ShapeNode::createRect(box.size, fill); break;
    case ShapeDesc::Kind::ROUNDRECT: n = ShapeNode::createRoundedRect(box.size, s.radius, fill); break;
    case ShapeDesc::Kind::GRADIENT:
      n = ShapeNode::createRect(box.size, s.from);
      n->setGradient(s.from, s.to, s.vertical ? 90.f : 0.f);
      break;
    case ShapeDesc::Kind::CIRCLE: {
      // Missing values centre the circle and fit it to the shorter side: an owner of 100x40 gives
      // centre (50, 20) and radius 20.
      const Vec2 c = s.hasCenter ? s.center : Vec2(owner.width / 2, owner.height / 2);
      const float r = s.radius > 0 ? s.radius : std::min(owner.width, owner.height) / 2;
      n = ShapeNode::createCircle(r, fill);
      n->setAnchorPoint({0.5f, 0.5f});
      n->setPosition(c);
      break;
    }
    case ShapeDesc::Kind::POLYGON: n = ShapeNode::createPolygon(s.points, fill); break;
    case ShapeDesc::Kind::LINE: n = ShapeNode::createPolyline(s.points, s.width, s.fill); break;
  }
  // Polygon and line points are already in the owner's coordinates, so those nodes are not moved;
  // the box shapes go to their box's origin.
  if (s.kind != ShapeDesc::Kind::CIRCLE) {
    n->setAnchorPoint(Vec2());
    if (s.kind != ShapeDesc::Kind::POLYGON && s.kind != ShapeDesc::Kind::LINE) n->setPosition(box.origin);
  }
  if (s.hasStroke && s.strokeWidth > 0) n->setOutline(s.stroke, s.strokeWidth);
  return n;
}

}  // namespace

// Measures the reach from (0, 0) and starts at zero, so parts at negative coordinates add nothing.
// An image of 64x32 with a circle at (50, 50) of radius 10 gives 64x60. A box without a size
// counts by its origin alone.
Size lookExtent(const LookDesc& look) {
  float w = 0, h = 0;
  if (!look.image.empty())
    if (Texture* t = TextureCache::instance().get(look.image)) w = float(t->width()), h = float(t->height());
  for (const auto& s : look.shapes) {
    auto reach = [&](Vec2 p) { w = std::max(w, p.x), h = std::max(h, p.y); };
    switch (s.kind) {
      case ShapeDesc::Kind::CIRCLE:
        if (s.hasCenter) reach(s.center + Vec2(s.radius, s.radius));
        else reach(Vec2(2 * s.radius, 2 * s.radius));
        break;
      case ShapeDesc::Kind::POLYGON:
      case ShapeDesc::Kind::LINE:
        for (const Vec2& p : s.points) reach(p);
        break;
      default: reach(Vec2(s.box.getMaxX(), s.box.getMaxY())); break;
    }
  }
  return Size(w, h);
}

// Gives null when the look is empty, so callers must check. With both an image and shapes, the
// image is the parent and the holder of the shapes its child.
Node* buildLook(const LookDesc& look, const Size& box) {
  if (look.empty()) return nullptr;
  Node* image = ui::makeImageLook(look.image);
  if (look.shapes.empty()) return image;
  // A holder in the owner's box that hands the owner's opacity and colour on.
  Node* shapes = Node::create();
  shapes->setContentSize(box);
  shapes->setCascadeOpacityEnabled(true);
  shapes->setCascadeColorEnabled(true);
  for (const auto& s : look.shapes) shapes->addChild(makeShape(s, box));
  if (!image) return shapes;
  image->setCascadeOpacityEnabled(true);
  image->setCascadeColorEnabled(true);
  image->addChild(shapes);
  return image;
}

}  // namespace eng
