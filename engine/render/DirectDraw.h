#pragma once
// The software path's own drawing: upright textured rectangles of a frame's
// queue drawn by the span blitter straight into the off-screen frame's
// pixels, instead of through SDL's software renderer (its tinted and scaled
// blits are several times slower). Everything else still goes to SDL.
// Not for use outside engine/render.
#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SpanBlit.h"

namespace eng::detail {

struct TextureAccess {
  // The texture's pixels for the CPU: an image's own copy, or a render
  // target's picture read back (again only after it changed). False when
  // there are none. Leaves the renderer's target and clip as they were.
  static bool pixels(const Texture& t, SDL_Renderer* sdl, PixelView* out);
  // The texture's pixels (`src`, from pixels()) faded to `alpha`, kept while
  // the texture stays as it is; false (nothing kept) until one alpha comes
  // twice in a row, so that a fade that moves every frame costs no copies.
  static bool faded(const Texture& t, const PixelView& src, uint8_t alpha, PixelView* out);
  // A target's picture changed (drawn into, cleared, made again).
  static void changed(Texture& t) { ++t.version_; }
  // A target's CPU copy to draw into: every pixel `clear`, or the picture as
  // the target holds it (read back when the copy is stale), or, `anyContents`,
  // whatever the copy holds (every pixel is drawn over). False when there is none.
  static bool drawable(Texture& t, SDL_Renderer* sdl, std::optional<Color4B> clear, bool anyContents, PixelView* out);
  // A target's CPU copy, drawn into, is its picture now: drawn from as it is,
  // sent to the SDL texture only when SDL asks for that (Texture::sdlTexture).
  static void keepCopy(Texture& t);
  // The texture can be drawn on the running renderer: its SDL texture exists
  // or is made now, or it is a target whose picture is on the CPU.
  static bool ready(const Texture& t);
};

// The span blitter's mode for an SDL blend mode; false for modes it lacks.
bool spanModeOf(SDL_BlendMode m, SpanMode* out);

// Appends the triangles' rectangles to `out` when every pair of triangles is
// an upright rectangle of one colour over UVs in [0, 1] (what SDL's software
// renderer copies as a rectangle), placed in pixels as SDL places them; false,
// appending nothing, otherwise.
bool uprightQuads(const SDL_Vertex* v, const int* idx, int ni, int texW, int texH, std::vector<SpanQuad>& out);

// Solid triangles as SDL's software renderer takes them: two in a row that
// share two corners, the top-left and bottom-right ones of an upright
// rectangle of one colour, are a rectangle, the rest triangles; in order.
struct SolidPiece {
  bool rect = false;
  IntRect r;
  TriangleCorner t[3];
};
void solidPieces(const SDL_Vertex* v, const int* idx, int ni, std::vector<SolidPiece>& out);

// Textured triangles as SDL's software renderer takes them when no two in a
// row make an upright rectangle (rotated and skewed sprites): each on its
// own, corners truncated to whole pixels, texels truncated from the UVs and
// pulled in by one at the triangle's far edges. False, appending nothing,
// when two in a row could be a rectangle to SDL, the colour is not one for
// all corners, or a UV lies outside [0, 1].
struct TexturedPiece {
  TriangleCorner t[3];
  TexelCorner s[3];
};
bool texturedTriangles(const SDL_Vertex* v, const int* idx, int ni, int texW, int texH, std::vector<TexturedPiece>& out);

}  // namespace eng::detail
