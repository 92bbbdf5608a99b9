#pragma once
// A node that owns an off-screen target. Between begin() and end(), visited
// nodes draw into the target instead of the screen:
//   rt->beginWithClear(0, 0, 0, 0);
//   rt->renderNode(scene);        // or node->visit(renderer, VisitState{})
//   rt->end();
// The node shows its target through getSprite(), centred on its position;
// that sprite is flipped vertically because targets store the picture bottom
// row first. A sprite made from getTexture() shows it upright when flipped too.
#include "engine/graphics/Sprite.h"

namespace eng {

class RenderTexture : public Node {
 public:
  static RenderTexture* create(int w, int h);
  bool initWithSize(int w, int h);

  // Draws over what the target holds.
  void begin();
  void beginWithClear(float r, float g, float b, float a);
  void beginWithClear(const Color4B& c);
  void end();
  // Clears the target at once.
  void clear(float r, float g, float b, float a);
  // Draws a node and its children into the target as a scene root: its own
  // transform applies, its parents' do not. Only between begin and end.
  void renderNode(Node* n);

  // The design rectangle that fills the target. Default: (0, 0, width,
  // height), one unit per pixel from the design origin. A larger rectangle
  // shrinks the picture into the target (the "virtual viewport").
  void setVirtualViewport(const Rect& designRect) { virtualRect_ = designRect; }
  void setVirtualSize(const Size& s) { virtualRect_ = Rect(0, 0, s.width, s.height); }
  const Rect& getVirtualViewport() const { return virtualRect_; }

  Sprite* getSprite() const { return sprite_; }
  Texture* getTexture() const { return target_ ? target_->texture() : nullptr; }
  RenderTarget* getTarget() const { return target_.get(); }
  bool isDrawing() const { return drawing_; }

 private:
  void open(std::optional<Color4B> clear);
  RefPtr<RenderTarget> target_;
  Sprite* sprite_ = nullptr;  // a child
  Rect virtualRect_;
  bool drawing_ = false;
};

}  // namespace eng
