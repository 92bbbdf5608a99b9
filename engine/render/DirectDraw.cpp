/*
 * Lets the CPU blitter stand in for SDL's software renderer by giving it pixels and geometry in
 * the form it draws. TextureAccess hands out texture pixels, and a target's CPU copy counts as
 * current while its version and renderer generation match the recorded ones. Drawing into a target
 * has a fixed order: drawable() for the copy, then the drawing, then keepCopy() to make it the
 * picture. The remaining functions turn vertex lists into rectangles, solid pieces or textured
 * triangles, following SDL's truncation so that the results land on the same pixels.
 */
#include "engine/render/DirectDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"

namespace eng::detail {

bool TextureAccess::pixels(const Texture& t, SDL_Renderer* sdl, PixelView* out) {
  if (!t.target_) {
    SDL_Surface* s = t.pixels_;
    if (!s || SDL_MUSTLOCK(s) || s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    *out = {static_cast<uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h};
    // An image's runs are found once, at its first use here, and kept with the texture.
    if (t.opaqueRuns_.empty()) findOpaqueRuns(*out, t.opaqueRuns_);
    out->opaque = t.opaqueRuns_.data();
    out->content = contentOf(t.opaqueRuns_, t.height_);
    return true;
  }
  const uint32_t gen = rendererGeneration();
  // A read-back is needed when the picture changed, when the renderer was replaced, or when an
  // earlier read failed and left the copy empty.
  if (t.copyVersion_ != t.version_ || t.copyGeneration_ != gen || t.copy_.empty()) {
    SDL_Texture* st = t.sdlTexture();
    if (!sdl || !st) return false;
    // Reading needs the texture as render target, so the caller's target and clip are noted first
    // and put back before the result is looked at.
    SDL_Texture* prev = SDL_GetRenderTarget(sdl);
    SDL_Rect clip;
    SDL_RenderGetClipRect(sdl, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(sdl);
    t.copy_.resize(size_t(t.width_) * size_t(t.height_));
    SDL_SetRenderTarget(sdl, st);
    SDL_RenderSetClipRect(sdl, nullptr);
    const bool ok =
        SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, t.copy_.data(), t.width_ * 4) == 0;
    SDL_SetRenderTarget(sdl, prev);
    SDL_RenderSetClipRect(sdl, clipped ? &clip : nullptr);
    if (!ok) {
      // The buffer was already resized, so it is emptied to make the next call read again instead
      // of taking it for a picture.
      t.copy_.clear();
      return false;
    }
    t.copyVersion_ = t.version_;
    t.copyGeneration_ = gen;
    findOpaqueRuns({t.copy_.data(), t.width_, t.width_, t.height_}, t.opaqueRuns_);
  }
  *out = {t.copy_.data(), t.width_, t.width_, t.height_, t.opaqueRuns_.data(), contentOf(t.opaqueRuns_, t.height_)};
  return true;
}

bool TextureAccess::drawable(Texture& t, SDL_Renderer* sdl, std::optional<Color4B> clear, bool anyContents,
                             PixelView* out) {
  if (!t.target_) return false;
  // Without a clear the old picture stays visible between the new shapes, so the copy has to be
  // brought up to date first.
  if (!clear && !anyContents) return pixels(t, sdl, out);
  const size_t n = size_t(t.width_) * size_t(t.height_);
  if (clear) {
    const Color4B c = *clear;
    // Packed as ARGB8888: opaque red becomes 0xFFFF0000. From here until keepCopy() the copy
    // differs from the version recorded for it.
    t.copy_.assign(n, uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
  } else {
    t.copy_.resize(n);
  }
  *out = {t.copy_.data(), t.width_, t.width_, t.height_};
  return true;
}

bool TextureAccess::ready(const Texture& t) {
  // The CPU copy is tested first, so a target whose picture lives there is not sent to SDL just to
  // answer this.
  const bool onCpu = t.sdlBehind_ && t.copyVersion_ == t.version_ && t.copyGeneration_ == rendererGeneration();
  return (onCpu && !t.copy_.empty()) || t.sdlTexture();
}

void TextureAccess::keepCopy(Texture& t) {
  // The version goes up before it is recorded, so pixels() takes the copy as current while a faded
  // copy made from the old picture falls out of date.
  ++t.version_;
  t.copyVersion_ = t.version_;
  t.copyGeneration_ = rendererGeneration();
  t.sdlBehind_ = true;
  findOpaqueRuns({t.copy_.data(), t.width_, t.width_, t.height_}, t.opaqueRuns_);
}

bool TextureAccess::faded(const Texture& t, const PixelView& src, uint8_t alpha, PixelView* out) {
  const uint32_t gen = rendererGeneration();
  // The kept copy holds for one alpha, one version of the picture and one renderer generation; a
  // change in any of them means making it again.
  const bool kept = !t.faded_.empty() && t.fadedBy_ == alpha && t.fadedVersion_ == t.version_ && t.fadedGeneration_ == gen;
  if (!kept) {
    // At a steady alpha of 128 the first call only notes it, the second makes the copy and the
    // third reuses it. A fade through 120, 121, 122 finds no repeat and returns false each time.
    const bool again = t.lastFade_ == alpha;
    t.lastFade_ = alpha;
    if (!again) return false;
    tintPixels(src, {255, 255, 255, alpha}, t.faded_);
    t.fadedBy_ = alpha;
    t.fadedVersion_ = t.version_;
    t.fadedGeneration_ = gen;
  }
  *out = {t.faded_.data(), t.width_, t.width_, t.height_};
  out->content = src.content;  // fading leaves no transparent texel visible
  return true;
}

bool spanModeOf(SDL_BlendMode m, SpanMode* out) {
  switch (m) {
    case SDL_BLENDMODE_NONE: *out = SpanMode::COPY; return true;
    case SDL_BLENDMODE_BLEND: *out = SpanMode::BLEND; return true;
    case SDL_BLENDMODE_ADD: *out = SpanMode::ADD; return true;
    case SDL_BLENDMODE_MOD: *out = SpanMode::MOD; return true;
    default: return false;
  }
}

namespace {

// Texels of one axis from the UV at the rectangle's low edge to the one at
// its high edge, as SDL's software renderer takes them (each end truncated;
// a decreasing range is drawn mirrored).
bool texelSpan(float uLow, float uHigh, int size, int* from, int* len, bool* flip) {
  // With size 64, UVs 0.25 to 0.75 give from 16 and len 32. Swapped, a is 48 and w is -32, which
  // becomes the same 16 and 32 with flip set.
  const int a = int(uLow * float(size));
  int w = int(uHigh * float(size) - float(a));
  *flip = w < 0;
  if (w < 0) w = -w, *from = a - w;
  else *from = a;
  *len = w;
  // A range that truncates to no texels is refused, as is one reaching outside the texture.
  return w > 0 && *from >= 0 && *from + w <= size;
}

// `textured`: the UVs must span texels of the texture (else they are not looked at).
bool uprightQuad(const SDL_Vertex* v, const int* idx, int texW, int texH, SpanQuad* q, bool textured) {
  const SDL_Vertex& first = v[idx[0]];
  float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
  for (int k = 1; k < 6; ++k) {
    const SDL_FPoint& p = v[idx[k]].position;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // Refuses flat shapes; written as a negation so that a NaN coordinate fails too.
  if (!(x1 > x0) || !(y1 > y0)) return false;
  // -1 marks an edge whose UV is not known yet, which works because accepted UVs are never
  // negative.
  float u[2] = {-1, -1}, w[2] = {-1, -1};  // u at the left, right edge; v at the top, bottom
  int used[2] = {0, 0};
  for (int k = 0; k < 6; ++k) {
    const SDL_Vertex& a = v[idx[k]];
    const bool right = a.position.x == x1, bottom = a.position.y == y1;
    // Exact comparison is meant: a corner off the box's edges by any amount makes the shape
    // something other than an upright rectangle.
    if ((!right && a.position.x != x0) || (!bottom && a.position.y != y0)) return false;
    if (a.color.r != first.color.r || a.color.g != first.color.g || a.color.b != first.color.b ||
        a.color.a != first.color.a)
      return false;
    if (textured) {
      if (!(a.tex_coord.x >= 0 && a.tex_coord.x <= 1 && a.tex_coord.y >= 0 && a.tex_coord.y <= 1)) return false;
      float& uu = u[right ? 1 : 0];
      float& vv = w[bottom ? 1 : 0];
      // Corners on one edge must agree on that edge's UV, which refuses textures that are turned
      // or skewed inside the rectangle.
      if ((uu >= 0 && uu != a.tex_coord.x) || (vv >= 0 && vv != a.tex_coord.y)) return false;
      uu = a.tex_coord.x, vv = a.tex_coord.y;
    }
    used[k / 3] |= 1 << ((right ? 1 : 0) | (bottom ? 2 : 0));  // bit 0: right, bit 1: bottom
  }
  // Each triangle has three corners, and they leave out opposite ones.
  for (int t = 0; t < 2; ++t)
    if (__builtin_popcount(unsigned(used[t])) != 3) return false;
  // Corners 0, 1, 2 set mask 7 and leave out 3; corners 1, 2, 3 set mask 14 and leave out 0. 3 ^ 0
  // is 3, so the triangles are opposite halves. Leaving out neighbours such as 0 and 1 gives 1 and
  // means they overlap.
  if ((__builtin_ctz(unsigned(~used[0] & 15)) ^ __builtin_ctz(unsigned(~used[1] & 15))) != 3) return false;
  if (textured && !texelSpan(u[0], u[1], texW, &q->src.x, &q->src.w, &q->flipX)) return false;
  if (textured && !texelSpan(w[0], w[1], texH, &q->src.y, &q->src.h, &q->flipY)) return false;
  // Position and size are truncated separately: edges at 10.6 and 20.4 give x 10 and width 9, not
  // the 10 that truncating both edges would give.
  q->dst = {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
  q->modulate = {first.color.r, first.color.g, first.color.b, first.color.a};
  return true;
}

}  // namespace

bool uprightQuads(const SDL_Vertex* v, const int* idx, int ni, int texW, int texH, std::vector<SpanQuad>& out) {
  if (ni <= 0 || ni % 6 != 0) return false;
  const size_t start = out.size();
  for (int k = 0; k < ni; k += 6) {
    SpanQuad q;
    if (!uprightQuad(v, idx + k, texW, texH, &q, true)) {
      // Takes back the quads added by this call but keeps what the caller had in `out` before it.
      out.resize(start);
      return false;
    }
    out.push_back(q);
  }
  return true;
}

void solidPieces(const SDL_Vertex* v, const int* idx, int ni, std::vector<SolidPiece>& out) {
  out.clear();
  auto triangle = [&](const int* k) {
    SolidPiece piece;
    for (int j = 0; j < 3; ++j) {
      const SDL_Vertex& a = v[k[j]];
      piece.t[j] = {int(a.position.x), int(a.position.y), {a.color.r, a.color.g, a.color.b, a.color.a}};
    }
    out.push_back(piece);
  };
  // The triangle waiting to be paired with the next one; it is written out alone once that pairing
  // fails.
  const int* prev = nullptr;
  for (int i = 0; i + 3 <= ni; i += 3) {
    const int* k = idx + i;
    if (!prev) {
      prev = k;
      continue;
    }
    int shared = 0, common[2] = {0, 0};
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        if (prev[a] == k[b] && shared < 2) common[shared++] = prev[a];
    int six[6] = {prev[0], prev[1], prev[2], k[0], k[1], k[2]};
    SpanQuad q;
    // SDL takes the pair as a rectangle when they meet along its top-left to
    // bottom-right diagonal (solid pairs are turned to the other one, see
    // TriangleDiagonals.h, so that SDL fills them as triangles, blended).
    auto diagonal = [&] {
      const SDL_FPoint &p = v[common[0]].position, &r = v[common[1]].position;
      // In coordinates that grow downwards, (0, 0) to (10, 10) rises in both x and y and passes;
      // (10, 0) to (0, 10) does not.
      return p.x != r.x && p.y != r.y && (p.x < r.x) == (p.y < r.y);
    };
    if (shared == 2 && uprightQuad(v, six, 1, 1, &q, false) && diagonal()) {
      SolidPiece piece;
      piece.rect = true;
      piece.r = q.dst;
      // A rectangle thinner than a pixel truncates to zero and is widened to one.
      piece.r.w = std::max(piece.r.w, 1), piece.r.h = std::max(piece.r.h, 1);
      piece.t[0].color = q.modulate;
      out.push_back(piece);
      // Both triangles are used up, so the next one starts a new pair.
      prev = nullptr;
    } else {
      // Only the older triangle is settled; the newer one may still form a rectangle with the one
      // after it, and the drawing order is kept.
      triangle(prev);
      prev = k;
    }
  }
  if (prev) triangle(prev);
}

bool texturedTriangles(const SDL_Vertex* v, const int* idx, int ni, int texW, int texH, std::vector<TexturedPiece>& out) {
  out.clear();
  if (ni < 3 || texW <= 0 || texH <= 0) return false;
  const SDL_Color& c0 = v[idx[0]].color;
  for (int i = 0; i < ni; ++i) {
    const SDL_Vertex& a = v[idx[i]];
    if (a.color.r != c0.r || a.color.g != c0.g || a.color.b != c0.b || a.color.a != c0.a) return false;
    if (!(a.tex_coord.x >= 0 && a.tex_coord.x <= 1 && a.tex_coord.y >= 0 && a.tex_coord.y <= 1)) return false;
  }
  // Two in a row sharing two corners whose four corners lie on two columns
  // and two rows may be a rectangle to SDL: those stay with SDL.
  for (int i = 3; i + 3 <= ni; i += 3) {
    const int* a = idx + i - 3;
    const int* b = idx + i;
    int shared = 0;
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) shared += a[j] == b[k];
    if (shared < 2) continue;
    // Both slots start with the first corner's value, so equal slots mean that a second column or
    // row is still to be found. With columns 0 and 8 taken, a corner at 5 clears `aligned`.
    float xs[2] = {v[a[0]].position.x, v[a[0]].position.x}, ys[2] = {v[a[0]].position.y, v[a[0]].position.y};
    bool aligned = true;
    for (const int* t : {a, b})
      for (int j = 0; j < 3 && aligned; ++j) {
        const SDL_FPoint& p = v[t[j]].position;
        if (p.x != xs[0] && p.x != xs[1]) {
          if (xs[0] != xs[1]) aligned = false;
          else xs[1] = p.x;
        }
        if (p.y != ys[0] && p.y != ys[1]) {
          if (ys[0] != ys[1]) aligned = false;
          else ys[1] = p.y;
        }
      }
    if (aligned) return false;
  }
  const Color4B colour{c0.r, c0.g, c0.b, c0.a};
  for (int i = 0; i + 3 <= ni; i += 3) {
    TexturedPiece piece;
    for (int j = 0; j < 3; ++j) {
      const SDL_Vertex& a = v[idx[i + j]];
      piece.t[j] = {int(a.position.x), int(a.position.y), colour};
      piece.s[j] = {int(a.tex_coord.x * float(texW)), int(a.tex_coord.y * float(texH))};
    }
    // The far column and row of the triangle's texels are pulled in by one.
    int maxX = piece.s[0].x, maxY = piece.s[0].y, minX = maxX, minY = maxY;
    for (const TexelCorner& s : piece.s) {
      maxX = std::max(maxX, s.x), maxY = std::max(maxY, s.y);
      minX = std::min(minX, s.x), minY = std::min(minY, s.y);
    }
    for (TexelCorner& s : piece.s) {
      // In a 64-texel texture a corner at u = 1 gives 64 and is pulled in to 63. If the three
      // corners share one column nothing is pulled in, so a triangle wholly at u = 1 stays at 64
      // and is refused below.
      if (maxX > minX && s.x == maxX) --s.x;
      if (maxY > minY && s.y == maxY) --s.y;
      if (s.x < 0 || s.y < 0 || s.x >= texW || s.y >= texH) {
        // Pieces of earlier triangles are dropped too, so the caller sees the whole list or
        // nothing.
        out.clear();
        return false;
      }
    }
    out.push_back(piece);
  }
  return true;
}

}  // namespace eng::detail
