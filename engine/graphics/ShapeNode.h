#pragma once
// Placeholder art drawn from a description: rectangles, rounded rectangles,
// ellipses (circles), polygons and polylines, filled with a colour or a
// two-colour linear gradient, with an optional outline. Colours are straight
// RGBA. Rectangle-like shapes fill the content size; polygons and polylines
// use their points in node space ((0, 0) is the content's bottom-left) and
// the content size reaches to their largest x and y. The anchor defaults to
// the centre. Large shapes are drawn from a picture of themselves (see
// BakedPicture), made again when their outline in pixels or colours change.
#include <vector>

#include "engine/graphics/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {

class ShapeNode : public Node {
 public:
  enum class Kind { RECT, ROUNDED_RECT, ELLIPSE, POLYGON, POLYLINE };

  static ShapeNode* create();
  static ShapeNode* createRect(const Size& size, const Color4B& fill);
  static ShapeNode* createRoundedRect(const Size& size, float radius, const Color4B& fill);
  static ShapeNode* createEllipse(const Size& size, const Color4B& fill);
  static ShapeNode* createCircle(float radius, const Color4B& fill);
  static ShapeNode* createPolygon(const std::vector<Vec2>& points, const Color4B& fill);
  // An open (or closed) line of the given width, in the fill colour.
  static ShapeNode* createPolyline(const std::vector<Vec2>& points, float width, const Color4B& color,
                                   bool closed = false);
  bool init() override;

  void setKind(Kind k);
  Kind getKind() const { return kind_; }
  void setFillColor(const Color4B& c);
  const Color4B& getFillColor() const { return fill_; }
  // Replaces the fill colour: `from` to `to` across the shape; 0 degrees runs
  // left to right, 90 bottom to top.
  void setGradient(const Color4B& from, const Color4B& to, float angleDegrees);
  void clearGradient();
  bool hasGradient() const { return gradient_; }
  // Outline centred on the edge, drawn over the fill; width 0 removes it.
  void setOutline(const Color4B& c, float width);
  const Color4B& getOutlineColor() const { return outline_; }
  float getOutlineWidth() const { return outlineWidth_; }
  void setCornerRadius(float r);
  float getCornerRadius() const { return radius_; }
  void setPoints(const std::vector<Vec2>& points);
  const std::vector<Vec2>& getPoints() const { return points_; }
  void setLineWidth(float w);
  float getLineWidth() const { return lineWidth_; }
  void setClosed(bool c);

  void setContentSize(const Size& s) override;
  void setBlendFunc(const BlendFunc& b) { blend_ = b; }
  const BlendFunc& getBlendFunc() const { return blend_; }

  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 private:
  void rebuild();
  void touch() { dirty_ = true; }
  std::vector<Vec2> outlinePoints() const;

  Kind kind_ = Kind::RECT;
  Color4B fill_{255, 255, 255, 255};
  bool gradient_ = false;
  Color4B gradFrom_, gradTo_;
  float gradAngle_ = 0;
  Color4B outline_{0, 0, 0, 255};
  float outlineWidth_ = 0;
  float radius_ = 0;
  std::vector<Vec2> points_;
  float lineWidth_ = 1;
  bool closed_ = false;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
  Mesh mesh_;
  bool dirty_ = true;
  bool bakeable_ = false;  // no translucent outline over the fill: the mesh can be a picture
  BakedPicture baked_;
};

}  // namespace eng
