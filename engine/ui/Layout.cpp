/*
 * Paints a panel in two steps under one transform, tint and opacity: the colour quad is submitted
 * first, then the look is visited.
 */
#include "engine/ui/Layout.h"

#include "engine/ui/Quad.h"

namespace eng::ui {

Layout* Layout::create() { return createAndInit<Layout>(); }

bool Layout::init() {
  if (!Widget::init()) return false;
  // Widget::init has just set a centred anchor, so this has to come after it.
  anchor_ = {0, 0};
  markTransformDirty();
  return true;
}

void Layout::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
                  const Color3B& displayedColor) {
  if (hasBackground_)
    submitQuad(r, globalZ_, nullptr, nodeToWorld, Rect(0, 0, contentSize_.width, contentSize_.height), Rect(0, 0, 1, 1),
               tinted(background_, displayedColor, displayedOpacity));
  drawLook(look_.get(), r, nodeToWorld, displayedOpacity, displayedColor);
}

}  // namespace eng::ui
