/*
 * Shows a percentage as one quad, cutting the box and the texture by the same fraction so that the
 * image is cropped, not squeezed. The geometry is worked out anew in each draw from the stored
 * percent, direction and size.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/Quad.h"

namespace eng::ui {

LoadingBar* LoadingBar::create() { return createAndInit<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& image, float percent) {
  LoadingBar* b = create();
  if (!b) return nullptr;
  b->loadTexture(image);
  b->setPercent(percent);
  return b;
}

bool LoadingBar::init() { return Widget::init(); }

void LoadingBar::loadTexture(const std::string& path) {
  texture_ = path.empty() ? nullptr : TextureCache::instance().get(path);
  if (texture_ && !sizeSet_) Widget::setContentSize(texture_->size());
}

void LoadingBar::setContentSize(const Size& s) {
  sizeSet_ = true;
  Widget::setContentSize(s);
}

void LoadingBar::setPercent(float percent) {
  // NaN would pass through std::clamp, since both of its comparisons are false, so it becomes 0
  // first.
  if (std::isnan(percent)) percent = 0;
  percent_ = std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
                      const Color3B& displayedColor) {
  const float f = percent_ / 100.f;
  const float w = contentSize_.width, h = contentSize_.height;
  // With RIGHT, 25 percent and a width of 200, f is 0.25, x0 is 150 and u0 is 0.75: the last 50
  // units show the last quarter of the image.
  const float x0 = direction_ == Direction::RIGHT ? w * (1 - f) : 0.f;
  const float u0 = direction_ == Direction::RIGHT ? 1 - f : 0.f;
  // At 0 percent the quad has no width and submitQuad drops it.
  submitQuad(r, globalZ_, texture_.get(), nodeToWorld, Rect(x0, 0, w * f, h), Rect(u0, 0, f, 1),
             tinted(fill_, displayedColor, displayedOpacity));
}

}  // namespace eng::ui
