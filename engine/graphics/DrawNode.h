#pragma once
// Immediate shapes kept until clear(): points, dots, segments, lines,
// rectangles, polygons, circles. Colours are floats 0..1 and taken as given
// with the blend pair, like a GPU would: under the default
// {ONE, ONE_MINUS_SRC_ALPHA} a colour adds its r, g, b and covers by its
// alpha, so (0.5, 0.8, 0.8, 0.1) is a faint glow, not a near-invisible tint.
// Each call draws over the previous ones.
#include <vector>

#include "engine/graphics/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {

class DrawNode : public Node {
 public:
  static DrawNode* create();

  // Squares of side `pointSize` centred on the points.
  void drawPoint(const Vec2& p, float pointSize, const Color4F& c);
  void drawPoints(const Vec2* points, unsigned n, float pointSize, const Color4F& c);
  void drawDot(const Vec2& centre, float radius, const Color4F& c);
  // A segment with round caps; `radius` is half its width.
  void drawSegment(const Vec2& a, const Vec2& b, float radius, const Color4F& c);
  // One unit wide.
  void drawLine(const Vec2& a, const Vec2& b, const Color4F& c);
  void drawPoly(const Vec2* verts, unsigned n, bool closed, const Color4F& c);
  void drawRect(const Vec2& origin, const Vec2& dest, const Color4F& c);
  void drawSolidRect(const Vec2& origin, const Vec2& dest, const Color4F& c);
  void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
  // Fill and a border of `borderWidth` centred on the edges (0: none).
  void drawPolygon(const Vec2* verts, int n, const Color4F& fill, float borderWidth, const Color4F& border);
  // `angle` in radians turns the first segment; `segments` 0 picks enough for a smooth curve.
  void drawCircle(const Vec2& centre, float radius, float angle, unsigned segments, bool drawLineToCenter,
                  const Color4F& c, float scaleX = 1, float scaleY = 1);
  void drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned segments, const Color4F& c,
                       float scaleX = 1, float scaleY = 1);
  void clear();
  bool isEmpty() const { return mesh_.empty(); }

  void setBlendFunc(const BlendFunc& b) { blend_ = b; }
  const BlendFunc& getBlendFunc() const { return blend_; }

  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 private:
  // Each drawing call is one part, submitted on its own so later parts blend over earlier ones.
  struct Part {
    int v0, nv, i0, ni;
  };
  void begin();
  void end();
  Mesh mesh_;
  std::vector<Part> parts_;
  Part open_{};
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
