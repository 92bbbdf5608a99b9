// Large static shapes drawn from a picture: their triangles are rasterised
// once into a texture of their pixel size, then drawn as one rectangle (the
// software renderer copies rectangles many times faster than it fills
// triangles, and copies opaque rows without blending at all).
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/TriangleDiagonals.h"

namespace eng {

namespace {
// Below this many pixels of bounding box the triangles are cheaper as they are.
constexpr float kMinBakedPixels = 64 * 64;
constexpr float kShapeTolerance = 1e-3f;

bool sameShape(const BakedPicture& pic, const std::vector<SDL_FPoint>& q, const Vertex* v, const int* idx, int ni) {
  if (pic.shape.size() != q.size() || int(pic.idx.size()) != ni) return false;
  for (size_t k = 0; k < q.size(); ++k) {
    if (std::fabs(q[k].x - q[0].x - pic.shape[k].x) > kShapeTolerance ||
        std::fabs(q[k].y - q[0].y - pic.shape[k].y) > kShapeTolerance || !(pic.colors[k] == v[k].color))
      return false;
  }
  return std::equal(idx, idx + ni, pic.idx.begin());
}

// The longest run of rows whose pixels in columns [x0, x1) are all opaque
// (ARGB8888 rows).
void findOpaqueRows(const std::vector<uint8_t>& px, int w, int h, int x0, int x1, int* from, int* to) {
  *from = *to = 0;
  int runStart = 0;
  for (int y = 0; y <= h; ++y) {
    bool opaque = y < h && x0 < x1;
    for (int x = x0; opaque && x < x1; ++x) opaque = px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] == 255;
    if (opaque) continue;
    if (y - runStart > *to - *from) *from = runStart, *to = y;
    runStart = y + 1;
  }
}
}  // namespace

bool Renderer::submitBaked(float globalZ, BakedPicture& pic, const Vertex* v, int nv, const int* idx, int ni,
                           Color4B modulate) {
  Impl& m = *impl_;
  if (!m.sdl || m.depth == 0 || !v || !idx || nv <= 0 || ni < 3) return true;
  Pass& p = m.passes[m.depth - 1];
  if (p.target) return false;  // pictures are made for the frame only
  ni -= ni % 3;
  for (int k = 0; k < ni; ++k)
    if (idx[k] < 0 || idx[k] >= nv) return false;  // submit reports it

  // The triangles in the frame's pixels.
  std::vector<SDL_FPoint>& q = m.bakeQ;
  q.resize(size_t(nv));
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int k = 0; k < nv; ++k) {
    Vec2 px = p.map.toPixel(Vec2(v[k].x, v[k].y));
    q[size_t(k)] = {px.x, px.y};
    x0 = std::min(x0, px.x), y0 = std::min(y0, px.y);
    x1 = std::max(x1, px.x), y1 = std::max(y1, px.y);
  }
  if ((x1 - x0) * (y1 - y0) < kMinBakedPixels) return false;

  const uint32_t gen = detail::rendererGeneration();
  if (!pic.target || pic.generation != gen || !sameShape(pic, q, v, idx, ni)) {
    const int bx = int(std::floor(x0)), by = int(std::floor(y0));
    const int w = std::max(1, int(std::ceil(x1)) - bx), h = std::max(1, int(std::ceil(y1)) - by);
    if (w > 8192 || h > 8192) return false;
    if (!pic.target || pic.generation != gen || pic.target->width() != w || pic.target->height() != h)
      pic.target = RenderTarget::create(w, h);
    SDL_Texture* st = pic.target ? pic.target->texture()->sdlTexture() : nullptr;
    if (!st) return false;
    pic.generation = gen;
    pic.shape.resize(size_t(nv));
    pic.colors.resize(size_t(nv));
    m.batchV.resize(size_t(nv));
    for (int k = 0; k < nv; ++k) {
      const SDL_FPoint& a = q[size_t(k)];
      pic.shape[size_t(k)] = Vec2(a.x - q[0].x, a.y - q[0].y);
      pic.colors[size_t(k)] = v[k].color;
      m.batchV[size_t(k)] = {{a.x - float(bx), a.y - float(by)}, {v[k].color.r, v[k].color.g, v[k].color.b, v[k].color.a}, {0, 0}};
    }
    pic.idx.assign(idx, idx + ni);
    pic.origin = Vec2(q[0].x - float(bx), q[0].y - float(by));
    // The same triangles, in the same pixel phase, as drawing them directly;
    // copied (not blended) into the cleared picture.
    m.batchI.assign(idx, idx + ni);
    chooseDiagonals(m.batchV.data(), m.batchI.data(), ni, false);
    SDL_Texture* prev = SDL_GetRenderTarget(m.sdl);
    SDL_SetRenderTarget(m.sdl, st);
    SDL_RenderSetClipRect(m.sdl, nullptr);
    SDL_SetRenderDrawColor(m.sdl, 0, 0, 0, 0);
    SDL_RenderClear(m.sdl);
    SDL_SetRenderDrawBlendMode(m.sdl, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(m.sdl, nullptr, m.batchV.data(), nv, m.batchI.data(), ni);
    detail::TextureAccess::changed(*pic.target->texture());
    m.bakePixels.resize(size_t(w) * size_t(h) * 4);
    if (SDL_RenderReadPixels(m.sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, m.bakePixels.data(), w * 4) == 0) {
      // ARGB8888 in memory is B, G, R, A on little-endian machines, A first on big-endian ones.
      if (SDL_BYTEORDER == SDL_BIG_ENDIAN)
        for (size_t k = 0; k + 3 < m.bakePixels.size(); k += 4) std::swap(m.bakePixels[k], m.bakePixels[k + 3]);
      findOpaqueRows(m.bakePixels, w, h, 0, w, &pic.opaqueFrom, &pic.opaqueTo);
      findOpaqueRows(m.bakePixels, w, h, 1, w - 1, &pic.innerFrom, &pic.innerTo);
    } else {
      pic.opaqueFrom = pic.opaqueTo = pic.innerFrom = pic.innerTo = 0;
    }
    SDL_SetRenderTarget(m.sdl, prev);
  }

  // Placed so that its first vertex falls on this frame's, to the nearest pixel.
  const float ox = std::round(q[0].x - pic.origin.x), oy = std::round(q[0].y - pic.origin.y);
  const float w = float(pic.target->width()), h = float(pic.target->height());
  const SDL_Color col{modulate.r, modulate.g, modulate.b, modulate.a};
  auto band = [&](int r0, int r1, SDL_BlendMode mode) {
    if (r1 <= r0) return;
    Command c{globalZ, pic.target->texture(), BlendStep{BlendPath::SDL, mode, ColorOp::AS_IS},
              BlendFunc::ALPHA_PREMULTIPLIED, int(p.verts.size()), 4, int(p.idx.size()), 6};
    const float t0 = float(r0) / h, t1 = float(r1) / h;
    p.verts.push_back({{ox, oy + float(r0)}, col, {0, t0}});
    p.verts.push_back({{ox + w, oy + float(r0)}, col, {1, t0}});
    p.verts.push_back({{ox + w, oy + float(r1)}, col, {1, t1}});
    p.verts.push_back({{ox, oy + float(r1)}, col, {0, t1}});
    for (int k : {0, 1, 2, 0, 2, 3}) p.idx.push_back(k);
    p.cmds.push_back(std::move(c));
  };
  if (modulate.a == 0) return true;
  const int rows = pic.target->height();
  // Rows opaque but for their first and last pixel are as good when both
  // fall outside what the frame shows (shapes flush with the screen edges).
  int from = pic.opaqueFrom, to = pic.opaqueTo;
  const float left = p.map.viewport.getMinX(), right = p.map.viewport.getMaxX();
  if (pic.innerTo - pic.innerFrom > to - from && ox + 1 <= left && ox + w - 1 >= right)
    from = pic.innerFrom, to = pic.innerTo;
  if (modulate.a == 255 && to > from) {
    band(0, from, SDL_BLENDMODE_BLEND);
    band(from, to, SDL_BLENDMODE_NONE);
    band(to, rows, SDL_BLENDMODE_BLEND);
  } else {
    band(0, rows, SDL_BLENDMODE_BLEND);
  }
  return true;
}

}  // namespace eng
