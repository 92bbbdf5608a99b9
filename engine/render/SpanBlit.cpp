#include "engine/render/SpanBlit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/SpanPixels.h"

namespace eng {

using namespace span;

namespace {

struct Rows {
  const PixelView& dst;
  const PixelView& src;
  int x0, x1;                 // destination columns drawn
  const int* cols;            // source column of each (x0 based); null: contiguous from col0
  int col0;
  uint32_t mr, mg, mb, ma;
  const HiddenRuns* hidden;  // SpanQuad::hidden
  int hiddenFrom, hiddenTo;
};

// The pixels [0, n) of a row: `in` is contiguous or picked by `cols`.
template <Op OP, bool MODULATE>
void drawSpan(const Rows& k, uint32_t* __restrict out, const uint32_t* __restrict in, const int* __restrict cols, int n) {
  const uint32_t mr = k.mr, mg = k.mg, mb = k.mb, ma = k.ma;
  constexpr bool skipsClear = OP == Op::OVER || OP == Op::OVER_FAST || OP == Op::ADD;
  int i = drawSpan8(OP, MODULATE, out, in, cols, n, mr, mg, mb, ma);
#if defined(__SSE2__)
  const __m128i mod = _mm_set_epi16(short(ma), short(mr), short(mg), short(mb), short(ma), short(mr), short(mg), short(mb));
  for (; i + 4 <= n; i += 4) {
    const __m128i s8 = cols ? _mm_set_epi32(int(in[cols[i + 3]]), int(in[cols[i + 2]]), int(in[cols[i + 1]]), int(in[cols[i]]))
                            : _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    __m128i* o = reinterpret_cast<__m128i*>(out + i);
    if constexpr (skipsClear) {
      // Nothing to do where every texel is transparent (a soft dot's corners),
      // a plain copy where every one is opaque.
      const __m128i a = _mm_srli_epi32(s8, 24);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
      if constexpr ((OP == Op::OVER || OP == Op::OVER_FAST) && !MODULATE) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
          _mm_storeu_si128(o, s8);
          continue;
        }
      }
    }
    _mm_storeu_si128(o, combine4<OP, MODULATE>(s8, _mm_loadu_si128(o), mod));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t s = modulated<MODULATE>(cols ? in[cols[i]] : in[i], mr, mg, mb, ma);
    if (skipsClear && (s >> 24) == 0) continue;
    out[i] = combine<OP>(s, out[i]);
  }
}

template <Op OP, bool MODULATE>
void drawRow(const Rows& k, uint32_t* out, const uint32_t* in, int srcRow) {
  const int n = k.x1 - k.x0;
  if (k.cols) return drawSpan<OP, MODULATE>(k, out, in, k.cols, n);
  in += k.col0;
  if constexpr (OP == Op::COPY && !MODULATE) {
    std::memcpy(out, in, size_t(n) * 4);
    return;
  }
  if constexpr ((OP == Op::OVER || OP == Op::OVER_FAST) && !MODULATE) {
    // The row's opaque run is copied (the body of a hill), the rest blended.
    if (k.src.opaque) {
      const int a = std::clamp(k.src.opaque[2 * srcRow] - k.col0, 0, n);
      const int b = std::clamp(k.src.opaque[2 * srcRow + 1] - k.col0, a, n);
      if (b - a >= 16) {
        drawSpan<OP, MODULATE>(k, out, in, nullptr, a);
        std::memcpy(out + a, in + a, size_t(b - a) * 4);
        drawSpan<OP, MODULATE>(k, out + b, in + b, nullptr, n - b);
        return;
      }
    }
  }
  drawSpan<OP, MODULATE>(k, out, in, nullptr, n);
}

template <Op OP, bool MODULATE>
void drawRows(const Rows& k, const int* rows, int y0, int y1) {
  // Hidden runs shorter than this are drawn anyway.
  constexpr int kMinHidden = 16;
  auto part = [&](int y, int sy, int from, int to) {
    Rows p = k;
    p.x0 = from, p.x1 = to, p.col0 += from - k.x0;
    if (p.cols) p.cols += from - k.x0;
    drawRow<OP, MODULATE>(p, k.dst.row(y) + from, k.src.row(sy), sy);
  };
  for (int y = y0; y < y1; ++y) {
    const int sy = rows[y - y0];
    if (k.hidden && y >= k.hiddenFrom && y < k.hiddenTo) {
      const HiddenRuns& h = k.hidden[y - k.hiddenFrom];
      int from = k.x0;  // drawn up to here
      for (int r = 0; r < h.n; ++r) {
        const int a = std::max(h.run[r].first, from), b = std::min(h.run[r].second, k.x1);
        if (b - a < kMinHidden) continue;
        if (a > from) part(y, sy, from, a);
        from = b;
      }
      if (from == k.x0) {
        drawRow<OP, MODULATE>(k, k.dst.row(y) + k.x0, k.src.row(sy), sy);
      } else if (from < k.x1) {
        part(y, sy, from, k.x1);
      }
      continue;
    }
    drawRow<OP, MODULATE>(k, k.dst.row(y) + k.x0, k.src.row(sy), sy);
  }
}

template <Op OP>
void dispatchTint(const Rows& k, const int* rows, int y0, int y1) {
  if (k.mr != 255 || k.mg != 255 || k.mb != 255 || k.ma != 255) drawRows<OP, true>(k, rows, y0, y1);
  else drawRows<OP, false>(k, rows, y0, y1);
}

// Source index of each destination pixel from `first` to `last` (exclusive)
// of a span of `dstLen` pixels over `srcLen` texels starting at `srcFrom`:
// SDL's nearest stepping (16.16, starting half a step in). SDL mirrors a
// picture after scaling it, so a mirrored pixel takes what the pixel
// opposite it would take unmirrored.
void sampleSteps(std::vector<int>& out, int dstLen, int srcFrom, int srcLen, bool flip, int first, int last) {
  out.resize(size_t(std::max(0, last - first)));
  const int64_t inc = (int64_t(srcLen) << 16) / dstLen;
  for (int i = first; i < last; ++i) {
    const int at = flip ? dstLen - 1 - i : i;
    out[size_t(i - first)] = srcFrom + std::min(int((inc / 2 + int64_t(at) * inc) >> 16), srcLen - 1);
  }
}

// Draws the rows [y0, y1) and columns [x0, x1) of `q`, already clipped.
// `content`: the source texels outside it are transparent (rows and columns
// that sample only those are left out).
void spanBlitPlain(const PixelView& dst, int x0, int x1, int y0, int y1, const PixelView& src, const SpanQuad& q,
                   SpanMode mode, const IntRect* content);

}  // namespace

void spanBlit(const PixelView& dst, const IntRect& clip, const PixelView& src, const SpanQuad& q, SpanMode mode) {
  if (q.dst.w <= 0 || q.dst.h <= 0 || q.src.w <= 0 || q.src.h <= 0) return;
  if (q.src.x < 0 || q.src.y < 0 || q.src.x + q.src.w > src.w || q.src.y + q.src.h > src.h) return;
  const int x0 = std::max(q.dst.x, clip.x), x1 = std::min(q.dst.x + q.dst.w, clip.x + clip.w);
  const int y0 = std::max(q.dst.y, clip.y), y1 = std::min(q.dst.y + q.dst.h, clip.y + clip.h);
  if (x0 >= x1 || y0 >= y1) return;
  if (q.modulate.a == 0 && (mode == SpanMode::BLEND || mode == SpanMode::ADD)) return;

  // A small texture spread over many pixels (a soft dot): its texels are
  // tinted once, and only the part of it that stays visible is drawn.
  static thread_local std::vector<uint32_t> tinted;
  PixelView from = src;
  SpanQuad qq = q;
  const bool modulate = q.modulate.r != 255 || q.modulate.g != 255 || q.modulate.b != 255 || q.modulate.a != 255;
  if (modulate && int64_t(q.src.w) * q.src.h * 4 < int64_t(x1 - x0) * (y1 - y0)) {
    tinted.resize(size_t(q.src.w) * size_t(q.src.h));
    IntRect seen{q.src.w, q.src.h, 0, 0};  // x0, y0, x1, y1 of what is not transparent
    for (int y = 0; y < q.src.h; ++y) {
      const uint32_t* in = src.row(q.src.y + y) + q.src.x;
      uint32_t* out = tinted.data() + size_t(y) * size_t(q.src.w);
      for (int x = 0; x < q.src.w; ++x) {
        out[x] = modulated<true>(in[x], q.modulate.r, q.modulate.g, q.modulate.b, q.modulate.a);
        if (out[x] >> 24)
          seen = {std::min(seen.x, x), std::min(seen.y, y), std::max(seen.w, x + 1), std::max(seen.h, y + 1)};
      }
    }
    from = {tinted.data(), q.src.w, q.src.w, q.src.h};
    qq.src.x = qq.src.y = 0;
    qq.modulate = {255, 255, 255, 255};
    qq.tinted = true;
    if (mode == SpanMode::BLEND || mode == SpanMode::ADD) {
      if (seen.x >= seen.w) return;  // all of it transparent
      const IntRect content{seen.x, seen.y, seen.w - seen.x, seen.h - seen.y};
      return spanBlitPlain(dst, x0, x1, y0, y1, from, qq, mode, &content);
    }
  }
  // A picture's transparent border (a layer drawn into a target larger than it) is left out.
  if ((mode == SpanMode::BLEND || mode == SpanMode::ADD) && from.px == src.px && src.content.w >= 0) {
    if (src.content.w == 0) return;
    return spanBlitPlain(dst, x0, x1, y0, y1, from, qq, mode, &src.content);
  }
  spanBlitPlain(dst, x0, x1, y0, y1, from, qq, mode, nullptr);
}

void tintPixels(const PixelView& src, Color4B c, std::vector<uint32_t>& out) {
  out.resize(size_t(src.w) * size_t(src.h));
  for (int y = 0; y < src.h; ++y) {
    const uint32_t* in = src.row(y);
    uint32_t* o = out.data() + size_t(y) * size_t(src.w);
    for (int x = 0; x < src.w; ++x) o[x] = modulated<true>(in[x], c.r, c.g, c.b, c.a);
  }
}

namespace {
void spanBlitPlain(const PixelView& dst, int x0, int x1, int y0, int y1, const PixelView& src, const SpanQuad& q,
                   SpanMode mode, const IntRect* content) {
  static thread_local std::vector<int> cols, rows;
  sampleSteps(rows, q.dst.h, q.src.y, q.src.h, q.flipY, y0 - q.dst.y, y1 - q.dst.y);
  const bool straight = q.dst.w == q.src.w && !q.flipX;
  if (!straight || content) sampleSteps(cols, q.dst.w, q.src.x, q.src.w, q.flipX, x0 - q.dst.x, x1 - q.dst.x);
  const int* rowAt = rows.data();
  const int* colAt = cols.data();
  if (content) {  // sampling is monotonic: what samples outside lies at the ends
    auto in = [](int v, int from, int len) { return v >= from && v < from + len; };
    while (y0 < y1 && !in(rowAt[0], content->y, content->h)) ++rowAt, ++y0;
    while (y1 > y0 && !in(rowAt[y1 - y0 - 1], content->y, content->h)) --y1;
    while (x0 < x1 && !in(colAt[0], content->x, content->w)) ++colAt, ++x0;
    while (x1 > x0 && !in(colAt[x1 - x0 - 1], content->x, content->w)) --x1;
    if (y0 >= y1 || x0 >= x1) return;
  }
  const Rows k{dst,
               src,
               x0,
               x1,
               straight ? nullptr : colAt,
               q.src.x + (x0 - q.dst.x),
               q.modulate.r,
               q.modulate.g,
               q.modulate.b,
               q.modulate.a,
               q.hidden,
               q.hiddenFrom,
               q.hiddenTo};
  // SDL blends a mirrored picture one to one too, after scaling it.
  const bool oneToOne = (q.dst.w == q.src.w && q.dst.h == q.src.h) || q.flipX || q.flipY;
  const bool tints = q.tinted || q.modulate.r != 255 || q.modulate.g != 255 || q.modulate.b != 255 || q.modulate.a != 255;
  switch (mode) {
    case SpanMode::COPY: dispatchTint<Op::COPY>(k, rowAt, y0, y1); break;
    case SpanMode::BLEND:
      if (oneToOne && !tints) dispatchTint<Op::OVER_FAST>(k, rowAt, y0, y1);
      else dispatchTint<Op::OVER>(k, rowAt, y0, y1);
      break;
    case SpanMode::ADD: dispatchTint<Op::ADD>(k, rowAt, y0, y1); break;
    case SpanMode::MOD: dispatchTint<Op::MOD>(k, rowAt, y0, y1); break;
  }
}

}  // namespace

void findOpaqueRuns(const PixelView& v, std::vector<int32_t>& out) {
  out.assign(size_t(v.h) * 2 + 4, 0);
  int cx0 = v.w, cy0 = v.h, cx1 = 0, cy1 = 0;  // what is not transparent
  for (int y = 0; y < v.h; ++y) {
    const uint32_t* row = v.row(y);
    int best = 0, bestFrom = 0, from = 0;
    for (int x = 0; x <= v.w; ++x) {
      // Four opaque pixels at a time (their alphas ANDed stay 255).
      while (x + 4 <= v.w && ((row[x] & row[x + 1] & row[x + 2] & row[x + 3]) >> 24) == 255) x += 4;
      if (x < v.w && (row[x] >> 24) == 255) continue;
      if (x - from > best) best = x - from, bestFrom = from;
      from = x + 1;
    }
    out[size_t(y) * 2] = bestFrom;
    out[size_t(y) * 2 + 1] = bestFrom + best;
    int a = 0, b = v.w;
    while (a < b && (row[a] >> 24) == 0) ++a;
    while (b > a && (row[b - 1] >> 24) == 0) --b;
    if (a < b) cx0 = std::min(cx0, a), cx1 = std::max(cx1, b), cy0 = std::min(cy0, y), cy1 = y + 1;
  }
  int32_t* c = out.data() + size_t(v.h) * 2;
  if (cx0 < cx1) c[0] = cx0, c[1] = cy0, c[2] = cx1 - cx0, c[3] = cy1 - cy0;
}

}  // namespace eng
