/*
 * Chooses how a blend pair is drawn and does the arithmetic that the choice calls for. planBlend
 * returns one or two steps from the pair and the kind of vertex colours, and applyColorOp then
 * rewrites a vertex colour as a step asks. compositePixels blends on the CPU for steps whose path
 * is CPU. A two-step plan must be drawn in array order, because the first step scales the
 * destination that the second adds to.
 */
#include "engine/render/BlendPlan.h"

#include <algorithm>

namespace eng {

namespace {

using F = BlendFactor;

BlendStep sdlStep(SDL_BlendMode m, ColorOp op) { return {BlendPath::SDL, m, op}; }

// Straight-alpha colours and textures: the pair is read as the compositing it
// stands for ({ONE or SRC_ALPHA, ONE_MINUS_SRC_ALPHA} both mean "over").
BlendStep straightStep(BlendFunc b, ColorOp op) {
  auto is = [&](F s, F d) { return b.src == s && b.dst == d; };
  if ((b.src == F::ONE || b.src == F::SRC_ALPHA) && b.dst == F::ONE_MINUS_SRC_ALPHA)
    return sdlStep(SDL_BLENDMODE_BLEND, op);
  if ((b.src == F::ONE || b.src == F::SRC_ALPHA) && b.dst == F::ONE) return sdlStep(SDL_BLENDMODE_ADD, op);
  if (is(F::ONE, F::ZERO)) return sdlStep(SDL_BLENDMODE_NONE, op);
  if (is(F::DST_COLOR, F::ZERO) || is(F::ZERO, F::SRC_COLOR)) return sdlStep(SDL_BLENDMODE_MOD, op);
  // The destination is kept exactly as it is, so there is nothing to draw.
  if (is(F::ZERO, F::ONE)) return {BlendPath::SKIP, SDL_BLENDMODE_NONE, op};
  return {BlendPath::CPU, SDL_BLENDMODE_NONE, op};
}

}  // namespace

BlendPlan planBlend(BlendFunc b, VertexColors colors, bool overbright) {
  BlendPlan p;
  if (colors == VertexColors::STRAIGHT) {
    p.steps[0] = straightStep(b, ColorOp::AS_IS);
    return p;
  }
  if (b == BlendFunc::ALPHA_PREMULTIPLIED) {
    // With r, g and b no higher than alpha, dividing by alpha loses only rounding. An overbright
    // (200, 0, 0, 100) would need 510 and clamp to 255, so BLEND would add 100 instead of 200.
    if (!overbright) {
      p.steps[0] = sdlStep(SDL_BLENDMODE_BLEND, ColorOp::TO_STRAIGHT);
      return p;
    }
    // src + dst * (1 - a) in two passes: scale the destination, then add.
    p.steps[0] = sdlStep(SDL_BLENDMODE_BLEND, ColorOp::DARKEN);
    p.steps[1] = sdlStep(SDL_BLENDMODE_ADD, ColorOp::ADD_RGB);
    p.count = 2;
    return p;
  }
  if (b.src == F::ONE && b.dst == F::ONE) {
    // SDL's ADD multiplies by the source alpha, so ADD_RGB sets alpha to 255 to add the
    // premultiplied colour in full.
    p.steps[0] = sdlStep(SDL_BLENDMODE_ADD, ColorOp::ADD_RGB);
    return p;
  }
  if (b == BlendFunc::ADDITIVE) {
    p.steps[0] = sdlStep(SDL_BLENDMODE_ADD, ColorOp::AS_IS);
    return p;
  }
  p.steps[0] = straightStep(b, ColorOp::TO_STRAIGHT);
  return p;
}

Color4B applyColorOp(ColorOp op, Color4B c) {
  switch (op) {
    case ColorOp::AS_IS: return c;
    case ColorOp::TO_STRAIGHT: {
      if (c.a == 0) return {0, 0, 0, 0};
      // Adding half of alpha rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
      auto s = [&](uint8_t v) { return uint8_t(std::min(255, (v * 255 + c.a / 2) / c.a)); };
      return {s(c.r), s(c.g), s(c.b), c.a};
    }
    case ColorOp::DARKEN: return {0, 0, 0, c.a};
    case ColorOp::ADD_RGB: return {c.r, c.g, c.b, 255};
  }
  return c;
}

namespace {

// Factor for one channel: s and d are the premultiplied source and
// destination values of that channel, sa and da the alphas.
float factor(F f, float s, float d, float sa, float da) {
  switch (f) {
    case F::ZERO: return 0;
    case F::ONE: return 1;
    case F::SRC_ALPHA: return sa;
    case F::ONE_MINUS_SRC_ALPHA: return 1 - sa;
    case F::DST_ALPHA: return da;
    case F::ONE_MINUS_DST_ALPHA: return 1 - da;
    case F::SRC_COLOR: return s;
    case F::ONE_MINUS_SRC_COLOR: return 1 - s;
    case F::DST_COLOR: return d;
    case F::ONE_MINUS_DST_COLOR: return 1 - d;
  }
  return 0;
}

}  // namespace

void compositePixels(BlendFunc b, const uint8_t* src, const uint8_t* coverage, uint8_t* dst, int count,
                     bool opaqueDst) {
  for (int i = 0; i < count; ++i, src += 4, dst += 4) {
    // Pixels outside the shape must be skipped, since a destination factor of ZERO would wipe
    // them.
    if (coverage[i * 4 + 3] == 0) continue;
    float sa = src[3] / 255.f, da = opaqueDst ? 1.f : dst[3] / 255.f;
    float out[4];
    for (int c = 0; c < 4; ++c) {
      float s = c == 3 ? sa : src[c] / 255.f * sa;
      float d = c == 3 ? da : dst[c] / 255.f * da;
      // With {DST_COLOR, ONE}, s = 0.5 and d = 0.4 give 0.5 * 0.4 + 0.4 = 0.6.
      float v = s * factor(b.src, s, d, sa, da) + d * factor(b.dst, s, d, sa, da);
      out[c] = std::clamp(v, 0.f, 1.f);
    }
    float a = opaqueDst ? 1.f : out[3];
    for (int c = 0; c < 3; ++c) {
      // Back to straight alpha; a fully transparent result becomes black instead of dividing by
      // zero.
      float straight = a > 0 ? std::min(1.f, out[c] / a) : 0.f;
      dst[c] = uint8_t(straight * 255.f + 0.5f);
    }
    dst[3] = uint8_t(a * 255.f + 0.5f);
  }
}

}  // namespace eng
