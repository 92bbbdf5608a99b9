#pragma once
// A fading ribbon that follows the node's position. setPosition moves the
// head; each frame the streak ages its points, drops those older than the
// fade time and adds the head when it has moved at least the minimum segment.
// Points live in the parent's space, so the node itself never moves (its
// position as drawn stays (0, 0)); getPosition answers the head.
//
// Alpha runs from the head (opaque) to the tail (transparent). The texture
// runs across the stroke (u) and along it (v). With a blend whose source
// factor is ONE the colours are taken as premultiplied: the ribbon glows.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class MotionStreak : public Node {
 public:
  static MotionStreak* create(float fadeTime, float minSeg, float strokeWidth, const Color3B& color,
                              const std::string& texturePath);
  static MotionStreak* create(float fadeTime, float minSeg, float strokeWidth, const Color3B& color,
                              Texture* texture);
  bool initWith(float fadeTime, float minSeg, float strokeWidth, const Color3B& color, Texture* texture);
  // Starts a streak that is on no parent again as create() makes one: no
  // path, no head, the first blend, and these settings. False, and nothing
  // changed, while it has a parent.
  bool restart(float fadeTime, float minSeg, float strokeWidth, const Color3B& color, Texture* texture);

  using Node::setPosition;
  void setPosition(const Vec2& p) override;
  const Vec2& getPosition() const override { return head_; }

  void setStroke(float w) { stroke_ = w; }
  float getStroke() const { return stroke_; }
  void setTexture(Texture* t) { texture_ = t; }
  Texture* getTexture() const { return texture_.get(); }
  void setBlendFunc(const BlendFunc& b) { blend_ = b; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  // Forgets the path; the next frame starts a new one at the head.
  void reset();
  size_t getPointCount() const { return points_.size(); }

  void update(float dt) override;
  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 private:
  struct Point {
    Vec2 pos;
    float age;
  };
  std::vector<Point> points_;  // oldest first; keeps its memory as points come and go
  Vec2 head_;
  bool hasHead_ = false;
  float fade_ = 1, minSeg_ = 0, stroke_ = 1;
  RefPtr<Texture> texture_;
  BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace eng
