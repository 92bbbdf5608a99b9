/*
 * Draws a rectangle of a texture as one quad of two triangles. Setting the texture or the
 * rectangle ends in setTextureRect, which makes the content size equal to the rectangle's size.
 * draw takes its corners from the rectangle, so a different content size set afterwards does not
 * stretch the picture.
 */
#include "engine/graphics/Sprite.h"

#include <utility>

namespace eng {

Sprite* Sprite::create() { return createAndInit<Sprite>(); }

Sprite* Sprite::create(const std::string& path) {
  return createWithTexture(TextureCache::instance().get(path));
}

Sprite* Sprite::createWithTexture(Texture* t) {
  return createWithTexture(t, t ? Rect(0, 0, float(t->width()), float(t->height())) : Rect());
}

Sprite* Sprite::createWithTexture(Texture* t, const Rect& rect) {
  auto* s = new Sprite();
  if (!s->initWithTexture(t, rect)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture* t, const Rect& rect) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  texture_ = t;
  setTextureRect(rect);
  return true;
}

void Sprite::setTexture(Texture* t) {
  texture_ = t;
  setTextureRect(t ? Rect(0, 0, float(t->width()), float(t->height())) : Rect());
}

void Sprite::setTexture(const std::string& path) { setTexture(TextureCache::instance().get(path)); }

void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  setContentSize(rect.size);
}

void Sprite::draw(Renderer& r, const AffineTransform& m, uint8_t opacity, const Color3B& color) {
  if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
  // With these destination factors a fully transparent quad leaves what is beneath it as it was.
  // Another factor may still change the target at opacity 0, so that quad is submitted.
  bool over = blend_.dst == BlendFactor::ONE_MINUS_SRC_ALPHA || blend_.dst == BlendFactor::ONE;
  if (opacity == 0 && over) return;  // nothing to add
  const float w = rect_.size.width, h = rect_.size.height;
  const float tw = float(texture_->width()), th = float(texture_->height());
  float u0 = rect_.origin.x / tw, u1 = (rect_.origin.x + w) / tw;
  // Node y runs up while v runs down, so vTop goes with the corners at y = h. A rectangle at y 64,
  // 32 high, in a texture 256 high gives 0.25 and 0.375.
  float vTop = rect_.origin.y / th, vBottom = (rect_.origin.y + h) / th;
  // Swapping only texture coordinates mirrors the picture without moving the corners.
  if (flippedX_) std::swap(u0, u1);
  if (flippedY_) std::swap(vTop, vBottom);
  const Color4B c(color, opacity);
  const Vec2 p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
  Vertex v[4] = {{p[0].x, p[0].y, c, u0, vBottom},
                 {p[1].x, p[1].y, c, u1, vBottom},
                 {p[2].x, p[2].y, c, u1, vTop},
                 {p[3].x, p[3].y, c, u0, vTop}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.submit(globalZ_, texture_.get(), v, 4, idx, 6, blend_);
}

}  // namespace eng
