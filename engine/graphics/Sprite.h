#pragma once
// A textured rectangle: a whole image or a rectangle of one. The content size
// is the rectangle's size; the anchor defaults to the centre. The colour and
// displayed opacity tint the texture.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
 public:
  Sprite() = default;
  // No texture: draws nothing, content size 0 (a carrier for children).
  static Sprite* create();
  // An image by asset path; a missing image gives the placeholder texture.
  static Sprite* create(const std::string& path);
  static Sprite* createWithTexture(Texture* t);
  // `rect` in texture pixels from the texture's top-left corner (for a
  // render-target texture, from its first stored row: the picture's bottom).
  static Sprite* createWithTexture(Texture* t, const Rect& rect);
  bool init() override;
  bool initWithTexture(Texture* t, const Rect& rect);

  // The whole texture; the rectangle and content size follow it.
  void setTexture(Texture* t);
  void setTexture(const std::string& path);
  Texture* getTexture() const { return texture_.get(); }
  void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return rect_; }

  void setFlippedX(bool f) { flippedX_ = f; }
  void setFlippedY(bool f) { flippedY_ = f; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }

  void setBlendFunc(const BlendFunc& b) { blend_ = b; }
  const BlendFunc& getBlendFunc() const { return blend_; }

  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 protected:
  RefPtr<Texture> texture_;
  Rect rect_;
  bool flippedX_ = false, flippedY_ = false;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
