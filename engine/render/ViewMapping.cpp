/*
 * Derives the scale, offset and viewport between design units and pixels from two sizes, for the
 * screen or for a render target.
 */
#include "engine/render/ViewMapping.h"

#include "engine/render/Renderer.h"

namespace eng {

ViewMapping ViewMapping::forScreen(Size design, Size output, ResolutionPolicy policy) {
  ViewMapping m;
  // With an empty size on either side the default identity mapping goes back, so nothing below
  // divides by zero.
  if (design.width <= 0 || design.height <= 0 || output.width <= 0 || output.height <= 0) return m;
  float kx = output.width / design.width, ky = output.height / design.height;
  // Design 960x640 on 1920x1080 gives 2 and 1.6875; taking 1.6875 makes the picture 1620 wide,
  // starting at x 150.
  if (policy == ResolutionPolicy::SHOW_ALL) kx = ky = std::min(kx, ky);
  float w = design.width * kx, h = design.height * ky;
  m.viewport = Rect((output.width - w) / 2, (output.height - h) / 2, w, h);
  m.sx = kx;
  m.sy = -ky;
  m.ox = m.viewport.origin.x;
  m.oy = m.viewport.origin.y + h;
  return m;
}

ViewMapping ViewMapping::forTarget(Rect virtualRect, int w, int h) {
  ViewMapping m;
  if (virtualRect.size.width <= 0 || virtualRect.size.height <= 0)
    virtualRect.size = Size(float(w), float(h));
  m.sx = w / virtualRect.size.width;
  m.sy = h / virtualRect.size.height;
  m.ox = -virtualRect.origin.x * m.sx;
  m.oy = -virtualRect.origin.y * m.sy;
  m.viewport = Rect(0, 0, float(w), float(h));
  return m;
}

}  // namespace eng
