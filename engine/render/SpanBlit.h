#pragma once
// Our own span blitter for the software path: an axis-aligned, scaled,
// colour-modulated textured rectangle copied, blended, added or multiplied
// straight into 32-bit ARGB pixels, row by row in integer arithmetic. It
// samples nearest, in the same 16.16 steps as SDL's scaled blits, and
// blends straight-alpha colours the way SDL's software blitters do (to
// within a level of 255 per channel), at a fraction of their cost for the
// tinted and scaled case.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// 32-bit ARGB pixels (A in the top byte); pitch in pixels.
struct PixelView {
  uint32_t* px = nullptr;
  int pitch = 0;
  int w = 0, h = 0;
  // Optional, for a source: per row y the columns [opaque[2y], opaque[2y+1])
  // whose pixels are all opaque (findOpaqueRuns); blending copies them.
  const int32_t* opaque = nullptr;
  // Optional, for a source: holds every texel that is not fully transparent
  // (empty when none is); a negative width when not known. Blending and
  // adding leave out what samples only texels outside it.
  IntRect content{0, 0, -1, -1};
  uint32_t* row(int y) const { return px + static_cast<long>(y) * pitch; }
};

enum class SpanMode { COPY, BLEND, ADD, MOD };

// The columns of one row that later draws paint over: up to kMax runs
// [first, second), in order, apart (runs that touch are one).
struct HiddenRuns {
  static constexpr int kMax = 4;
  int n = 0;
  std::pair<int, int> run[kMax];
};

struct SpanQuad {
  IntRect dst;             // destination pixels (may run past the clip)
  IntRect src;             // source texels, inside the source
  bool flipX = false, flipY = false;
  Color4B modulate{255, 255, 255, 255};
  // The colour is in the texels already (a tinted copy): blended as SDL
  // blends a tinted texture.
  bool tinted = false;
  // Optional: per destination row y in [hiddenFrom, hiddenTo) the columns
  // of hidden[y - hiddenFrom] that later draws paint over whatever lies
  // there; they are left out.
  const HiddenRuns* hidden = nullptr;
  int hiddenFrom = 0, hiddenTo = 0;
};

// `src` with every texel multiplied by `c` as SDL tints (a tinted copy).
void tintPixels(const PixelView& src, Color4B c, std::vector<uint32_t>& out);

// A corner of a solid triangle: a pixel corner (SDL's software renderer
// drops the fraction of each coordinate) and its colour.
struct TriangleCorner {
  int x = 0, y = 0;
  Color4B color;
};

// A solid triangle written (COPY), blended (BLEND) or added (ADD) into `dst` inside `clip`,
// covering the pixels SDL's software renderer covers (pixel centres inside,
// top-left rule), colours interpolated as it does.
void fillTriangle(const PixelView& dst, const IntRect& clip, const TriangleCorner c[3], SpanMode mode);

// Solid triangles of one colour that make a convex fan (each starts at the
// first corner of the first and where the one before it ends, all wound one
// way, covering their outline once: a circle, a convex polygon's fan) filled
// as one shape, a run a row: the pixels fillTriangle would cover, each once.
// False, drawing nothing, when they are not such a fan.
bool fillFan(const PixelView& dst, const IntRect& clip, const TriangleCorner* const tris[], int n, SpanMode mode);

// A corner of a textured triangle in the texture: the texel SDL's software
// renderer maps it to (see detail::texturedTriangles).
struct TexelCorner {
  int x = 0, y = 0;
};

// A textured triangle (corners `c`, their texels `s`, one colour: c[0]'s)
// drawn from `src` into `dst` inside `clip` as SDL's software renderer draws
// it: the pixels fillTriangle covers, each the texel its weights point at
// (truncated), tinted, then written, blended, added or multiplied in SDL's
// integer arithmetic. The texels must lie inside `src`.
void blitTriangle(const PixelView& dst, const IntRect& clip, const TriangleCorner c[3], const TexelCorner s[3],
                  const PixelView& src, SpanMode mode);

// Fills `out` with the longest run of opaque pixels of every row of `v` (two
// numbers a row, see PixelView::opaque), then the four numbers (x, y, w, h)
// of what is not transparent (PixelView::content; contentOf reads them).
void findOpaqueRuns(const PixelView& v, std::vector<int32_t>& out);
inline IntRect contentOf(const std::vector<int32_t>& runs, int h) {
  const int32_t* c = runs.data() + 2 * size_t(h);
  return {c[0], c[1], c[2], c[3]};
}

// Draws `q` from `src` into `dst`, inside `clip` (itself inside `dst`).
void spanBlit(const PixelView& dst, const IntRect& clip, const PixelView& src, const SpanQuad& q, SpanMode mode);

}  // namespace eng
