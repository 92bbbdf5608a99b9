#pragma once
// Where design units land in pixels: pixel = offset + point * scale, per axis.
// On screen the y scale is negative (design y grows up, pixel rows grow down);
// inside render targets it is positive (targets store the picture bottom row
// first).
#include "engine/core/Math.h"

namespace eng {

enum class ResolutionPolicy;

struct ViewMapping {
  float sx = 1, sy = 1, ox = 0, oy = 0;
  // The part of the output the design rectangle covers (pixels, top-left origin).
  Rect viewport;

  Vec2 toPixel(Vec2 p) const { return {ox + p.x * sx, oy + p.y * sy}; }
  Vec2 toDesign(Vec2 px) const { return {(px.x - ox) / sx, (px.y - oy) / sy}; }

  // Exact fit stretches each axis on its own; show all scales both axes by the
  // smaller factor and centres the picture between letter-box bars.
  static ViewMapping forScreen(Size design, Size output, ResolutionPolicy policy);
  // The design rectangle `virtualRect` fills a target of w x h pixels.
  static ViewMapping forTarget(Rect virtualRect, int w, int h);
};

}  // namespace eng
