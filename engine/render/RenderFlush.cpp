// Drawing a pass: binding its destination, clearing, sorting by global z,
// batching into SDL_RenderGeometry calls, and the CPU composite for blend
// pairs SDL lacks.
#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/render/RendererImpl.h"

namespace eng {

// The size a pass is laid out for, taken from the first source that applies: the part of the
// surface the software window shows, the whole surface, the renderer's output, or the design size
// when there is no renderer.
Size Renderer::Impl::output() const {
  if (surface && present) return Size(float(frameW), float(frameH));
  if (surface) return Size(float(surface->w), float(surface->h));
  if (sdl) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    return Size(float(w), float(h));
  }
  return design;
}

void Renderer::Impl::ensureFrame() {
  if (!window) return;
  if (present) {  // the software window: the frame is as much of the surface as the window shows
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(present, &w, &h);
    if ((w > surface->w || h > surface->h) && (w != frameW || h != frameH))
      logWarn("renderer: the %dx%d window is larger than its %dx%d frame; the frame is stretched", w, h, surface->w,
              surface->h);
    // The frame cannot outgrow the surface it lives in, and a window reported as zero-sized still
    // gets one pixel.
    frameW = std::clamp(w, 1, surface->w);
    frameH = std::clamp(h, 1, surface->h);
    return;
  }
  Size o = output();
  // The texture is made again only when the size changes. If creation fails `frame` stays null, so
  // the next call tries again.
  if (frame && frameW == int(o.width) && frameH == int(o.height)) return;
  if (frame) SDL_DestroyTexture(frame);
  frameW = int(o.width);
  frameH = int(o.height);
  frame = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, frameW, frameH);
  if (!frame) logError("renderer: cannot create the %dx%d frame texture (%s)", frameW, frameH, SDL_GetError());
}

Pass& Renderer::Impl::push() {
  // A depth reached before reuses its Pass after a reset, so nothing from its last use carries
  // over.
  if (int(passes.size()) <= depth) passes.resize(depth + 1);
  Pass& p = passes[depth++];
  p.reset();
  return p;
}

// Makes the pass's destination current, clipped to what it may draw on.
void Renderer::Impl::bind(const Pass& p) {
  // The target is switched first, because the viewport and clip set next are to apply to the new
  // target.
  SDL_SetRenderTarget(sdl, passTexture(p));
  SDL_RenderSetViewport(sdl, nullptr);
  if (p.target) {
    SDL_RenderSetClipRect(sdl, nullptr);
  } else {
    SDL_Rect clip = roundRect(p.map.viewport);
    SDL_RenderSetClipRect(sdl, &clip);
  }
}

void Renderer::Impl::clearPass(const Pass& p) {
  Color4B c = *p.clear;
  if (p.target) {
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl);
    return;
  }
  // Letter-box bars stay black; the design area gets the clear colour.
  SDL_Rect vp = roundRect(p.map.viewport);
  // Without blending, so that a clear colour with alpha below 255 replaces the black instead of
  // mixing with it.
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  if (present) {  // only the frame's part of the software window's larger surface
    const SDL_Rect all{0, 0, frameW, frameH};
    // bind() left the clip at the viewport, which would keep the bars from being painted. It is
    // widened to the frame here and narrowed again afterwards. SDL_RenderClear ignores the clip
    // and would paint the whole surface.
    SDL_RenderSetClipRect(sdl, &all);
    SDL_RenderFillRect(sdl, &all);
    SDL_RenderSetClipRect(sdl, &vp);
  } else {
    SDL_RenderClear(sdl);
  }
  SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(sdl, &vp);
}

// `tex` null: solid colour.
void Renderer::Impl::geometry(SDL_Texture* tex, SDL_BlendMode mode, const SDL_Vertex* v, int nv, const int* idx,
                              int ni) {
  // SDL takes the blend mode from the texture for textured geometry and from the renderer for
  // plain geometry, so the one that counts is set before each draw.
  if (tex)
    SDL_SetTextureBlendMode(tex, mode);
  else
    SDL_SetRenderDrawBlendMode(sdl, mode);
  SDL_RenderGeometry(sdl, tex, v, nv, idx, ni);
  ++drawCalls;
}

namespace {
// A solid rectangle written without blending over every pixel of `bounds`:
// two triangles of four corners that share a diagonal.
bool coversAll(const Pass& p, const Command& c, const SDL_Rect& bounds) {
  if (c.tex || c.step.path != BlendPath::SDL || c.step.mode != SDL_BLENDMODE_NONE || c.nv != 4 || c.ni != 6)
    return false;
  const SDL_Vertex* v = p.verts.data() + c.v0;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int k = 1; k < 4; ++k) {
    x0 = std::min(x0, v[k].position.x), x1 = std::max(x1, v[k].position.x);
    y0 = std::min(y0, v[k].position.y), y1 = std::max(y1, v[k].position.y);
  }
  // The box may reach past the bounds but must not fall short of them on any side.
  if (x0 > float(bounds.x) || y0 > float(bounds.y) || x1 < float(bounds.x + bounds.w) || y1 < float(bounds.y + bounds.h))
    return false;
  int corner[4];  // bit 0: right, bit 1: bottom
  int seen = 0;
  for (int k = 0; k < 4; ++k) {
    const bool right = v[k].position.x == x1, bottom = v[k].position.y == y1;
    if ((!right && v[k].position.x != x0) || (!bottom && v[k].position.y != y0)) return false;
    corner[k] = (right ? 1 : 0) | (bottom ? 2 : 0);
    seen |= 1 << corner[k];
  }
  // 15 has the bits of all four corners; two vertices on one corner would leave a bit unset.
  if (seen != 15) return false;
  const int* idx = p.idx.data() + c.i0;
  int left[2];  // the corner each triangle leaves out
  for (int t = 0; t < 2; ++t) {
    int used = 0;
    for (int k = 0; k < 3; ++k) {
      // Checked before use, since the value indexes the four-entry corner table.
      if (idx[3 * t + k] < 0 || idx[3 * t + k] > 3) return false;
      used |= 1 << corner[idx[3 * t + k]];
    }
    if (__builtin_popcount(unsigned(used)) != 3) return false;
    left[t] = __builtin_ctz(unsigned(~used & 15));
  }
  return (left[0] ^ left[1]) == 3;  // opposite corners: the triangles meet along a diagonal
}
}  // namespace

// Draws the pass's commands in z order, starting from the last one that hides everything before
// it. A target made of plain triangles may be finished wholly on the CPU. Otherwise each command
// is composited, skipped as hidden, drawn straight into the surface, or batched for SDL, tried in
// that order.
void Renderer::Impl::flush(Pass& p) {
  if (!sdl) return;
  order.resize(p.cmds.size());
  std::iota(order.begin(), order.end(), 0);
  auto byZ = [&](int a, int b) { return p.cmds[size_t(a)].z < p.cmds[size_t(b)].z; };
  // Indices are sorted, not commands, and the sort is stable so that commands of equal z keep the
  // order they were queued in.
  if (!std::is_sorted(order.begin(), order.end(), byZ)) std::stable_sort(order.begin(), order.end(), byZ);

  // What lies under the last solid rectangle or copied picture over
  // everything is never seen (a background strip drawn into a target under
  // its opaque ground; the sky's picture over the frame's clear).
  const SDL_Rect bounds = p.target ? SDL_Rect{0, 0, p.target->width(), p.target->height()} : roundRect(p.map.viewport);
  PixelView frameView, src;
  const bool direct = directTarget(p, &frameView);
  size_t i = 0;
  bool covered = false;
  // Walking back from the end makes the first hit the topmost full cover, so the most commands are
  // dropped. Without a hit `i` stays 0 and everything is considered.
  for (size_t k = order.size(); k-- > 0;) {
    const Command& c = p.cmds[size_t(order[k])];
    if (coversAll(p, c, bounds) || (direct && copiesOverAll(p, c, bounds))) {
      i = k;
      covered = true;
      break;
    }
  }
  // Tried before bind(), as it draws into the target's CPU copy. On success keepCopy() has already
  // raised the texture's version, so the call at the end of this function is not needed.
  if (p.target && solidTarget(p, i, covered)) return;
  bind(p);
  // The clear is left out too when nothing of it would show (no letter-box bars).
  const int fullW = p.target ? p.target->width() : int(output().width);
  const int fullH = p.target ? p.target->height() : int(output().height);
  // Needs the final `i`: rows are worked out from there to the end only, and the entries before it
  // must not be read.
  if (direct) hideCovered(p, i, bounds);
  auto hidden = [&](size_t k) { return direct && visibleRows[k].first >= visibleRows[k].second; };
  // Covering the bounds is not enough to drop the clear. With a 1280x720 output and a viewport of
  // rows 60 to 660, the bars above and below still need their black.
  if (p.clear && !(covered && bounds.x <= 0 && bounds.y <= 0 && bounds.x + bounds.w >= fullW && bounds.y + bounds.h >= fullH))
    clearPass(p);
  // SDL queues its draws, so the first direct draw must flush what bind() and the clear may have
  // left waiting.
  sdlPending = true;
  while (i < order.size()) {
    Command& c = p.cmds[size_t(order[i])];
    // Handled before the hidden test, so a composite is carried out even if later draws cover its
    // rows.
    if (c.step.path == BlendPath::CPU) {
      composite(p, c);
      ++i;
      continue;
    }
    if (hidden(i)) {
      ++i;
      continue;
    }
    // Handed on through members: directClip() cuts to these rows, and drawDirect() finds the
    // covered columns with hiddenNow.
    if (direct) rowLo = visibleRows[i].first, rowHi = visibleRows[i].second, hiddenNow = hiddenAt[i];
    // Each of these tests fills a shared list (pieces, quads or texturedPieces) that the matching
    // draw reads at once, so no other test may run in between.
    if (direct && solidDirect(p, c)) {
      drawSolid(p, c, frameView);
      ++i;
      continue;
    }
    if (direct && directQuads(p, c, &src)) {
      drawDirect(p, c, src, frameView);
      ++i;
      continue;
    }
    if (direct && texturedDirect(p, c, &src)) {
      drawTextured(p, c, src, frameView);
      ++i;
      continue;
    }
    // Consecutive commands with one texture and one blend mode: one draw call.
    batchV.clear();
    batchI.clear();
    size_t j = i;
    for (; j < order.size(); ++j) {
      Command& d = p.cmds[size_t(order[j])];
      if (d.step.path != BlendPath::SDL || d.tex.get() != c.tex.get() || d.step.mode != c.step.mode) break;
      // A hidden command adds nothing but does not end the batch, so visible ones on either side
      // still share a draw call.
      if (hidden(j)) continue;
      // A command that can be drawn directly ends the batch and is taken up by the outer loop.
      // Command i itself has just failed these tests, so they are not repeated for it.
      if (direct && j > i && (solidDirect(p, d) || directQuads(p, d, &src) || texturedDirect(p, d, &src))) break;
      int base = int(batchV.size());
      batchV.insert(batchV.end(), p.verts.begin() + d.v0, p.verts.begin() + d.v0 + d.nv);
      // Indices count from the command's own first vertex and are shifted to its place in the
      // batch: after a quad of four vertices, index 0 becomes 4.
      for (int k = 0; k < d.ni; ++k) batchI.push_back(base + p.idx[size_t(d.i0 + k)]);
    }
    if (j == i) {  // cannot happen: only SDL and CPU commands are queued
      ++i;
      continue;
    }
    SDL_Texture* st = c.tex ? c.tex->sdlTexture() : nullptr;
    if (!c.tex || st) geometry(st, c.step.mode, batchV.data(), int(batchV.size()), batchI.data(), int(batchI.size()));
    sdlPending = true;
    i = j;
  }
  // Marks the CPU copy and any faded copy of this target as out of date.
  if (p.target) detail::TextureAccess::changed(*p.target->texture());
}

namespace {
// Quads of at least this many pixels at a steady fade are drawn from a faded copy.
constexpr int64_t kFadedCopyPixels = 256 * 256;
}  // namespace

// Walks from the last command back to `from`, trimming each by what later ones cover and only then
// adding its own cover; the other way round a picture would hide itself. An empty row range marks
// a command as hidden.
void Renderer::Impl::hideCovered(const Pass& p, size_t from, const SDL_Rect& bounds) {
  // Pictures narrower than this are not worth looking at as cover.
  constexpr float kCoverWidth = 64;
  // Pictures at least this wide keep what is painted over of each row.
  constexpr float kHiddenWidth = 128;
  visibleRows.resize(order.size());
  hiddenAt.assign(order.size(), -1);
  hiddenRuns.clear();
  // Rows are counted from the top of the frame, not of the viewport, so the height includes the
  // offset.
  covered.reset(bounds.y + bounds.h);
  const IntRect clip{bounds.x, bounds.y, bounds.w, bounds.h};
  PixelView src;
  for (size_t k = order.size(); k-- > from;) {
    const Command& c = p.cmds[size_t(order[k])];
    const SDL_Vertex* v = p.verts.data() + c.v0;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int n = 1; n < c.nv; ++n) {
      x0 = std::min(x0, v[n].position.x), x1 = std::max(x1, v[n].position.x);
      y0 = std::min(y0, v[n].position.y), y1 = std::max(y1, v[n].position.y);
    }
    // A pixel of margin all round: SDL places rectangles by truncating.
    const int cx0 = std::max(bounds.x, int(std::floor(std::max(x0, -1e6f))) - 1);
    // A right edge at 100.3 becomes 101, then 102 with the margin. The limit of 1e6 keeps a huge
    // coordinate from overflowing the conversion to int.
    const int cx1 = std::min(bounds.x + bounds.w, int(std::ceil(std::min(x1, 1e6f))) + 1);
    int top = std::max(bounds.y, int(std::floor(std::max(y0, -1e6f))) - 1);
    int bottom = std::min(bounds.y + bounds.h, int(std::ceil(std::min(y1, 1e6f))) + 1);
    covered.trim(cx0, cx1, &top, &bottom);
    visibleRows[k] = {top, bottom};
    SpanMode mode;
    // The cheap tests come first, since directQuads() may have to read a target's pixels back.
    if (c.ni == 6 && c.tex && x1 - x0 >= kCoverWidth && detail::spanModeOf(c.step.mode, &mode) && directQuads(p, c, &src) &&
        quads.size() == 1) {
      if (x1 - x0 >= kHiddenWidth && top < bottom) {
        // An index is stored because hiddenRuns can move in memory while it grows. The rows are
        // copied before cover() adds this picture, so they hold only what comes after it.
        hiddenAt[k] = int(hiddenRuns.size());
        covered.copyRows(top, bottom, hiddenRuns);
      }
      covered.cover(quads[0], src, mode, clip);
    }
  }
}

bool Renderer::Impl::copiesOverAll(const Pass& p, const Command& c, const SDL_Rect& bounds) {
  PixelView src;
  // Copying replaces what lies beneath even where the source is transparent, so the picture's
  // alpha does not matter here.
  if (c.ni != 6 || c.step.mode != SDL_BLENDMODE_NONE || !directQuads(p, c, &src) || quads.size() != 1) return false;
  const IntRect& d = quads[0].dst;
  return d.x <= bounds.x && d.y <= bounds.y && d.x + d.w >= bounds.x + bounds.w && d.y + d.h >= bounds.y + bounds.h;
}

bool Renderer::Impl::directTarget(const Pass& p, PixelView* out) const {
  // Direct drawing needs pixels in memory that can be written without locking, in the one format
  // the blitter is given. Passes into a target are left out.
  if (!spanBlitter || p.target || !surface || SDL_MUSTLOCK(surface) || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  *out = {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
  return true;
}

bool Renderer::Impl::directQuads(const Pass& p, const Command& c, PixelView* src) {
  SpanMode mode;
  if (!c.tex || c.step.path != BlendPath::SDL || !detail::spanModeOf(c.step.mode, &mode)) return false;
  quads.clear();
  if (!detail::uprightQuads(p.verts.data() + c.v0, p.idx.data() + c.i0, c.ni, c.tex->width(), c.tex->height(), quads))
    return false;
  // The quads are tested before the pixels are fetched, so a shape that does not fit costs no
  // read-back.
  return detail::TextureAccess::pixels(*c.tex, sdl, src);
}

IntRect Renderer::Impl::directClip(const Pass& p, const PixelView& dst) {
  // Draws still queued in SDL belong under this one, so they must reach the surface before the
  // blitter writes to it.
  if (sdlPending) SDL_RenderFlush(sdl);
  sdlPending = false;
  const SDL_Rect r = roundRect(p.map.viewport);
  IntRect clip{std::max(0, r.x), std::max(0, r.y), 0, 0};
  clip.w = std::min(dst.w, r.x + r.w) - clip.x;
  clip.h = std::min(dst.h, r.y + r.h) - clip.y;
  // The lower end is taken before clip.y moves, as it is computed from it. Viewport rows 60 to 660
  // with rowLo 200 and rowHi 300 give y 200 and h 100.
  const int y1 = std::min(clip.y + clip.h, rowHi);  // rows painted over later are left out
  clip.y = std::max(clip.y, rowLo);
  clip.h = std::max(0, y1 - clip.y);
  return clip;
}

bool Renderer::Impl::solidDirect(const Pass& p, const Command& c) {
  const SDL_BlendMode m = c.step.mode;
  if (c.tex || c.step.path != BlendPath::SDL ||
      (m != SDL_BLENDMODE_BLEND && m != SDL_BLENDMODE_ADD && m != SDL_BLENDMODE_NONE))
    return false;
  // SDL fills the rectangles among them in its own way (placed by whichever
  // corner comes first): those stay with SDL, fast there anyway.
  detail::solidPieces(p.verts.data() + c.v0, p.idx.data() + c.i0, c.ni, pieces);
  // A single rectangle sends the whole command to SDL, so its pieces are not split between two
  // ways of drawing.
  return std::none_of(pieces.begin(), pieces.end(), [](const detail::SolidPiece& s) { return s.rect; });
}

bool Renderer::Impl::solidTarget(Pass& p, size_t from, bool covered) {
  SDL_RendererInfo info;
  if (!spanBlitter || SDL_GetRendererInfo(sdl, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return false;
  // Every command is checked before the first is drawn, because a half-drawn target could not be
  // handed back to SDL.
  for (size_t k = from; k < order.size(); ++k)
    if (!solidDirect(p, p.cmds[size_t(order[k])])) return false;
  Texture& t = *p.target->texture();
  PixelView dst;
  // When the first command covers everything, neither the clear colour nor the old picture would
  // show, so the copy's contents may be anything.
  if (!detail::TextureAccess::drawable(t, sdl, covered ? std::nullopt : p.clear, covered, &dst)) return false;
  const IntRect clip{0, 0, dst.w, dst.h};
  for (size_t k = from; k < order.size(); ++k) {
    const Command& c = p.cmds[size_t(order[k])];
    // `pieces` still holds the last command tested above, so it is built again for this one.
    solidDirect(p, c);  // its pieces
    SpanMode mode = SpanMode::BLEND;
    detail::spanModeOf(c.step.mode, &mode);
    for (const detail::SolidPiece& s : pieces) fillTriangle(dst, clip, s.t, mode);
    ++drawCalls;
  }
  // Comes after the last triangle, since it finds the opaque runs from the finished pixels.
  detail::TextureAccess::keepCopy(t);
  return true;
}

void Renderer::Impl::drawSolid(const Pass& p, const Command& c, const PixelView& dst) {
  const IntRect clip = directClip(p, dst);
  SpanMode mode = SpanMode::BLEND;
  detail::spanModeOf(c.step.mode, &mode);
  fan.clear();
  for (const detail::SolidPiece& s : pieces) fan.push_back(s.t);
  // The triangles are offered as one fan first and filled one by one when fillFan() declines them.
  if (!fillFan(dst, clip, fan.data(), int(fan.size()), mode))
    for (const detail::SolidPiece& s : pieces) fillTriangle(dst, clip, s.t, mode);
  ++drawCalls;
}

bool Renderer::Impl::texturedDirect(const Pass& p, const Command& c, PixelView* src) {
  SpanMode mode;
  if (!c.tex || c.step.path != BlendPath::SDL || !detail::spanModeOf(c.step.mode, &mode)) return false;
  if (!detail::texturedTriangles(p.verts.data() + c.v0, p.idx.data() + c.i0, c.ni, c.tex->width(), c.tex->height(),
                                 texturedPieces))
    return false;
  // The texel corners were computed from the texture's stated size, so pixels of another size
  // would be read in the wrong places.
  return detail::TextureAccess::pixels(*c.tex, sdl, src) && src->w == c.tex->width() && src->h == c.tex->height();
}

void Renderer::Impl::drawTextured(const Pass& p, const Command& c, const PixelView& src, const PixelView& dst) {
  const IntRect clip = directClip(p, dst);
  SpanMode mode = SpanMode::BLEND;
  detail::spanModeOf(c.step.mode, &mode);
  for (const detail::TexturedPiece& t : texturedPieces) blitTriangle(dst, clip, t.t, t.s, src, mode);
  ++drawCalls;
}

void Renderer::Impl::drawDirect(const Pass& p, const Command& c, const PixelView& src, const PixelView& dst) {
  const IntRect clip = directClip(p, dst);
  SpanMode mode = SpanMode::BLEND;
  detail::spanModeOf(c.step.mode, &mode);
  if (hiddenNow >= 0 && quads.size() == 1) {
    quads[0].hidden = hiddenRuns.data() + hiddenNow;
    // The copied rows begin at rowLo, so the first entry behind `hidden` belongs to that row.
    quads[0].hiddenFrom = rowLo;
    quads[0].hiddenTo = rowHi;
  }
  for (SpanQuad& q : quads) {
    // A large picture at a steady fade (a translucent layer) is drawn from its faded copy.
    PixelView faded;
    // Only a pure fade qualifies, as the copy holds no colour tint. 320x240 is 76,800 pixels and
    // passes the limit of 65,536; 128x128 does not.
    if (q.modulate.a != 255 && q.modulate.r == 255 && q.modulate.g == 255 && q.modulate.b == 255 &&
        int64_t(q.dst.w) * q.dst.h >= kFadedCopyPixels && (mode == SpanMode::BLEND || mode == SpanMode::ADD) &&
        detail::TextureAccess::faded(*c.tex, src, q.modulate.a, &faded)) {
      // The alpha is already in the faded pixels; leaving it here would apply it twice, turning
      // 128 into about 64.
      q.modulate = {255, 255, 255, 255};
      q.tinted = true;
      spanBlit(dst, clip, faded, q, mode);
      continue;
    }
    spanBlit(dst, clip, src, q, mode);
  }
  ++drawCalls;
}

// Blend pairs SDL cannot express: draw the source alone into a scratch
// target, draw its coverage, read both with the destination under them,
// blend on the CPU and write the result back.
void Renderer::Impl::composite(Pass& p, const Command& c) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int k = 0; k < c.nv; ++k) {
    const SDL_FPoint& q = p.verts[size_t(c.v0 + k)].position;
    x0 = std::min(x0, q.x); y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x); y1 = std::max(y1, q.y);
  }
  SDL_Rect bounds = p.target ? SDL_Rect{0, 0, p.target->width(), p.target->height()} : roundRect(p.map.viewport);
  SDL_Rect box{int(std::floor(x0)), int(std::floor(y0)), 0, 0};
  // Rounded outwards so that partly touched pixels are included: 10.4 to 20.2 gives x 10 and width
  // 11.
  box.w = int(std::ceil(x1)) - box.x;
  box.h = int(std::ceil(y1)) - box.y;
  SDL_Rect r;
  if (!SDL_IntersectRect(&box, &bounds, &r)) return;

  SDL_Texture* st = c.tex ? c.tex->sdlTexture() : nullptr;
  if (c.tex && !st) return;
  SDL_Texture* scratch = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, r.w, r.h);
  SDL_Texture* result = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
  if (!scratch || !result) {
    logError("renderer: cannot composite a %dx%d area (%s)", r.w, r.h, SDL_GetError());
    if (scratch) SDL_DestroyTexture(scratch);
    if (result) SDL_DestroyTexture(result);
    return;
  }
  batchV.assign(p.verts.begin() + c.v0, p.verts.begin() + c.v0 + c.nv);
  for (auto& v : batchV) {
    // The scratch texture is only as large as `r`, so the shape is moved to put r's corner at its
    // origin.
    v.position.x -= float(r.x);
    v.position.y -= float(r.y);
  }
  const int* idx = p.idx.data() + c.i0;
  size_t n = size_t(r.w) * size_t(r.h) * 4;
  std::vector<uint8_t> src(n), cover(n), dst(n);

  SDL_SetRenderTarget(sdl, scratch);
  SDL_RenderSetClipRect(sdl, nullptr);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
  SDL_RenderClear(sdl);
  // Drawn without blending so that the scratch holds the source's own colour and alpha, not a mix
  // with the cleared background.
  geometry(st, SDL_BLENDMODE_NONE, batchV.data(), c.nv, idx, c.ni);
  SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, src.data(), r.w * 4);
  SDL_RenderClear(sdl);
  // Coverage is the shape in opaque white without its texture; otherwise a transparent texel
  // inside the shape would pass for a pixel outside it. The clear before it reuses the transparent
  // draw colour set above.
  for (auto& v : batchV) v.color = {255, 255, 255, 255};
  geometry(nullptr, SDL_BLENDMODE_NONE, batchV.data(), c.nv, idx, c.ni);
  SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, cover.data(), r.w * 4);

  // The scratch is still the target here; the pass's own must be back before its pixels are read
  // and the result is written.
  bind(p);
  SDL_RenderReadPixels(sdl, &r, SDL_PIXELFORMAT_RGBA32, dst.data(), r.w * 4);
  compositePixels(c.blend, src.data(), cover.data(), dst.data(), r.w * r.h, !p.target);
  SDL_UpdateTexture(result, nullptr, dst.data(), r.w * 4);
  // The buffer already holds the finished pixels, including the untouched ones outside the shape,
  // so they replace the destination.
  SDL_SetTextureBlendMode(result, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(sdl, result, nullptr, &r);
  // Carries out the queued copy while the textures it uses still exist.
  SDL_RenderFlush(sdl);
  SDL_DestroyTexture(result);
  SDL_DestroyTexture(scratch);
  ++drawCalls;
}

std::vector<uint8_t> Renderer::Impl::read(SDL_Texture* target, int w, int h) {
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  SDL_SetRenderTarget(sdl, target);
  SDL_RenderSetClipRect(sdl, nullptr);
  const SDL_Rect r{0, 0, w, h};  // the software window's frame is the top-left of its surface
  if (SDL_RenderReadPixels(sdl, &r, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) {
    logError("renderer: cannot read pixels (%s)", SDL_GetError());
    // An empty result is how the caller learns of the failure.
    px.clear();
  }
  // The target is left at `frame` whatever it was before, so a pass that draws afterwards has to
  // bind its own again.
  SDL_SetRenderTarget(sdl, frame);
  return px;
}

}  // namespace eng
