#pragma once
// How one of the game's blend pairs is drawn with what SDL's renderers all
// support (BLEND, ADD, MOD, NONE on straight-alpha textures). Pairs SDL cannot
// express (those that read the destination's alpha) are composited on the CPU.
#include <SDL.h>

#include "engine/render/Renderer.h"

namespace eng {

// What happens to a vertex colour before it reaches SDL.
enum class ColorOp {
  AS_IS,
  TO_STRAIGHT,  // premultiplied -> straight
  DARKEN,       // (0, 0, 0, a): scales the destination by 1 - a
  ADD_RGB,      // (r, g, b, 255): adds r, g, b (with ADD)
};

enum class BlendPath { SDL, CPU, SKIP };

struct BlendStep {
  BlendPath path = BlendPath::SDL;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  ColorOp op = ColorOp::AS_IS;
};

struct BlendPlan {
  BlendStep steps[2];
  int count = 1;
};

// `overbright`: some premultiplied colour has r, g or b above its alpha.
BlendPlan planBlend(BlendFunc b, VertexColors colors, bool overbright);
Color4B applyColorOp(ColorOp op, Color4B c);

// dst = blend(src, dst) for every pixel whose coverage alpha is non-zero.
// All three are RGBA8 with straight alpha; the pair is applied to
// premultiplied values, as on a GPU with premultiplied textures. An opaque
// destination (the screen) keeps alpha 255 and shows the colour as computed.
void compositePixels(BlendFunc b, const uint8_t* src, const uint8_t* coverage, uint8_t* dst, int count,
                     bool opaqueDst);

}  // namespace eng
