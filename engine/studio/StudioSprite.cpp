/*
 * Draws an image with placeholder shapes on top. The shapes are not a child, so draw visits them
 * itself after the image and hands over the transform, opacity and colour.
 */
#include "engine/studio/StudioSprite.h"

#include "engine/studio/StudioBuilder.h"

namespace eng {

StudioSprite* StudioSprite::create(const LookDesc& look, const Size& size) {
  auto* s = createAndInit<StudioSprite>();
  if (!s) return nullptr;
  s->setImage(look.image);
  // A sprite of shapes alone has no size from an image, so it takes the caller's.
  if (s->getContentSize() == Size()) s->setContentSize(size);
  LookDesc shapesOnly;
  // The image is left out because the sprite draws it itself.
  shapesOnly.shapes = look.shapes;
  s->shapes_ = buildLook(shapesOnly, size);
  return s;
}

void StudioSprite::setImage(const std::string& path) {
  image_ = path;
  if (path.empty()) setTexture(static_cast<Texture*>(nullptr));
  else setTexture(path);
}

void StudioSprite::draw(Renderer& r, const AffineTransform& m, uint8_t opacity, const Color3B& color) {
  Sprite::draw(r, m, opacity, color);
  if (!shapes_) return;
  VisitState s;
  s.parentToWorld = m;
  s.parentOpacity = opacity;
  s.parentColor = color;
  shapes_->setGlobalZOrder(globalZ_);
  shapes_->visit(r, s);
}

}  // namespace eng
