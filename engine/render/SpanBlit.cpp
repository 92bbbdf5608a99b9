#include "engine/render/SpanBlit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// x / 255 to the nearest, for x in [0, 255 * 255], on two 8-bit lanes at once
// (bits 0-15 and 16-31 of a word).
inline uint32_t div255x2(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}
inline uint32_t div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// The source pixel with the quad's colour applied (SDL multiplies the colour
// and the alpha into the texel before blending).
template <bool TINT, bool FADE>
inline uint32_t modulated(uint32_t s, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
  if constexpr (!TINT && !FADE) return s;
  uint32_t a = s >> 24, r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF;
  if constexpr (FADE) a = div255(a * ma);
  if constexpr (TINT) r = div255(r * mr), g = div255(g * mg), b = div255(b * mb);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

template <SpanMode MODE>
inline uint32_t combine(uint32_t s, uint32_t d) {
  if constexpr (MODE == SpanMode::COPY) {
    return s;
  } else if constexpr (MODE == SpanMode::BLEND) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    const uint32_t na = 255 - a;
    // colour: s * a + d * (1 - a); alpha: a + da * (1 - a)
    const uint32_t rb = div255x2((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * na);
    const uint32_t ag = div255x2((0x00FF0000u | ((s >> 8) & 0xFFu)) * a + ((d >> 8) & 0x00FF00FFu) * na);
    return rb | (ag << 8);
  } else if constexpr (MODE == SpanMode::ADD) {
    const uint32_t a = s >> 24;
    const uint32_t rb = div255x2((s & 0x00FF00FFu) * a) + (d & 0x00FF00FFu);
    const uint32_t g = div255(((s >> 8) & 0xFFu) * a) + ((d >> 8) & 0xFFu);
    const uint32_t r = std::min(rb >> 16, 255u), b = std::min(rb & 0x1FFu, 255u);
    return (d & 0xFF000000u) | (r << 16) | (std::min(g, 255u) << 8) | b;
  } else {  // MOD: the destination's colour times the source's
    const uint32_t rb = div255x2((((s >> 16) & 0xFFu) * ((d >> 16) & 0xFFu)) << 16 | ((s & 0xFFu) * (d & 0xFFu)));
    const uint32_t g = div255(((s >> 8) & 0xFFu) * ((d >> 8) & 0xFFu));
    return (d & 0xFF000000u) | rb | (g << 8);
  }
}

struct Rows {
  const PixelView& dst;
  const PixelView& src;
  int x0, x1;                 // destination columns drawn
  const int* cols;            // source column of each (x0 based); null: contiguous from col0
  int col0;
  uint32_t mr, mg, mb, ma;
};

#if defined(__SSE2__)
// Four pixels at a time, each channel widened to 16 bits (two pixels a register).
struct Wide {
  __m128i lo, hi;
};
inline Wide widen(__m128i v) {
  const __m128i z = _mm_setzero_si128();
  return {_mm_unpacklo_epi8(v, z), _mm_unpackhi_epi8(v, z)};
}
inline __m128i narrow(const Wide& w) { return _mm_packus_epi16(w.lo, w.hi); }
// x / 255 to the nearest for x in [0, 255 * 255] on every 16-bit lane.
inline __m128i div255v(__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257)); }
// Each pixel's alpha on all four of its lanes.
inline __m128i alphas(__m128i w) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, 0xFF), 0xFF); }

template <SpanMode MODE, bool MODULATE>
inline __m128i combine4(__m128i s8, __m128i d8, __m128i mod) {
  Wide s = widen(s8);
  if constexpr (MODULATE) s = {div255v(_mm_mullo_epi16(s.lo, mod)), div255v(_mm_mullo_epi16(s.hi, mod))};
  if constexpr (MODE == SpanMode::COPY) {
    return narrow(s);
  } else {
    const Wide d = widen(d8);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    auto one = [&](__m128i sv, __m128i dv) {
      if constexpr (MODE == SpanMode::BLEND) {
        const __m128i a = alphas(sv), na = _mm_sub_epi16(_mm_set1_epi16(255), a);
        const __m128i sc = _mm_or_si128(sv, alphaLane);  // alpha: a * 255 + da * (1 - a)
        return div255v(_mm_add_epi16(_mm_mullo_epi16(sc, a), _mm_mullo_epi16(dv, na)));
      } else if constexpr (MODE == SpanMode::ADD) {
        const __m128i a = _mm_andnot_si128(alphaLane, alphas(sv));  // the destination keeps its alpha
        return _mm_add_epi16(dv, div255v(_mm_mullo_epi16(sv, a)));
      } else {  // MOD
        const __m128i sc = _mm_or_si128(sv, alphaLane);
        return div255v(_mm_mullo_epi16(sc, dv));
      }
    };
    return narrow({one(s.lo, d.lo), one(s.hi, d.hi)});
  }
}
#endif

template <SpanMode MODE, bool TINT, bool FADE>
void drawRow(const Rows& k, uint32_t* __restrict out, const uint32_t* __restrict in) {
  const int n = k.x1 - k.x0;
  const uint32_t mr = k.mr, mg = k.mg, mb = k.mb, ma = k.ma;
  const int* __restrict cols = k.cols;
  if (!cols) {
    in += k.col0;
    if constexpr (MODE == SpanMode::COPY && !TINT && !FADE) {
      std::memcpy(out, in, size_t(n) * 4);
      return;
    }
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i mod = _mm_set_epi16(short(ma), short(mr), short(mg), short(mb), short(ma), short(mr), short(mg), short(mb));
  for (; i + 4 <= n; i += 4) {
    const __m128i s8 = cols ? _mm_set_epi32(int(in[cols[i + 3]]), int(in[cols[i + 2]]), int(in[cols[i + 1]]), int(in[cols[i]]))
                            : _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    __m128i* o = reinterpret_cast<__m128i*>(out + i);
    if constexpr (MODE == SpanMode::BLEND || MODE == SpanMode::ADD) {
      // Nothing to do where every texel is transparent (a soft dot's corners),
      // a plain copy where every one is opaque.
      const __m128i a = _mm_srli_epi32(s8, 24);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
      if constexpr (MODE == SpanMode::BLEND && !TINT && !FADE) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
          _mm_storeu_si128(o, s8);
          continue;
        }
      }
    }
    _mm_storeu_si128(o, combine4<MODE, TINT || FADE>(s8, _mm_loadu_si128(o), mod));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t s = modulated<TINT, FADE>(cols ? in[cols[i]] : in[i], mr, mg, mb, ma);
    if constexpr (MODE == SpanMode::BLEND || MODE == SpanMode::ADD)
      if ((s >> 24) == 0) continue;
    out[i] = combine<MODE>(s, out[i]);
  }
}

template <SpanMode MODE, bool TINT, bool FADE>
void drawRows(const Rows& k, const int* rows, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    drawRow<MODE, TINT, FADE>(k, k.dst.row(y) + k.x0, k.src.row(rows[y - y0]));
}

template <SpanMode MODE>
void dispatchTint(const Rows& k, const int* rows, int y0, int y1) {
  const bool tint = k.mr != 255 || k.mg != 255 || k.mb != 255, fade = k.ma != 255;
  if (tint && fade) drawRows<MODE, true, true>(k, rows, y0, y1);
  else if (tint) drawRows<MODE, true, false>(k, rows, y0, y1);
  else if (fade) drawRows<MODE, false, true>(k, rows, y0, y1);
  else drawRows<MODE, false, false>(k, rows, y0, y1);
}

// Source index of each destination pixel from `first` to `last` (exclusive)
// of a span of `dstLen` pixels over `srcLen` texels starting at `srcFrom`:
// SDL's nearest stepping (16.16, starting half a step in).
void sampleSteps(std::vector<int>& out, int dstLen, int srcFrom, int srcLen, bool flip, int first, int last) {
  out.resize(size_t(std::max(0, last - first)));
  const int64_t inc = (int64_t(srcLen) << 16) / dstLen;
  for (int i = first; i < last; ++i) {
    int s = int((inc / 2 + int64_t(i) * inc) >> 16);
    s = std::min(s, srcLen - 1);
    out[size_t(i - first)] = srcFrom + (flip ? srcLen - 1 - s : s);
  }
}

// Draws the rows [y0, y1) and columns [x0, x1) of `q`, already clipped.
void spanBlitPlain(const PixelView& dst, int x0, int x1, int y0, int y1, const PixelView& src, const SpanQuad& q,
                   SpanMode mode);

}  // namespace

void spanBlit(const PixelView& dst, const IntRect& clip, const PixelView& src, const SpanQuad& q, SpanMode mode) {
  if (q.dst.w <= 0 || q.dst.h <= 0 || q.src.w <= 0 || q.src.h <= 0) return;
  if (q.src.x < 0 || q.src.y < 0 || q.src.x + q.src.w > src.w || q.src.y + q.src.h > src.h) return;
  const int x0 = std::max(q.dst.x, clip.x), x1 = std::min(q.dst.x + q.dst.w, clip.x + clip.w);
  const int y0 = std::max(q.dst.y, clip.y), y1 = std::min(q.dst.y + q.dst.h, clip.y + clip.h);
  if (x0 >= x1 || y0 >= y1) return;
  if (q.modulate.a == 0 && (mode == SpanMode::BLEND || mode == SpanMode::ADD)) return;

  // A small texture spread over many pixels (a soft dot): its texels are
  // tinted once, and the rows then skip what that leaves transparent.
  static thread_local std::vector<uint32_t> tinted;
  PixelView from = src;
  SpanQuad qq = q;
  const bool modulate = q.modulate.r != 255 || q.modulate.g != 255 || q.modulate.b != 255 || q.modulate.a != 255;
  if (modulate && int64_t(q.src.w) * q.src.h * 4 < int64_t(x1 - x0) * (y1 - y0)) {
    tinted.resize(size_t(q.src.w) * size_t(q.src.h));
    for (int y = 0; y < q.src.h; ++y) {
      const uint32_t* in = src.row(q.src.y + y) + q.src.x;
      uint32_t* out = tinted.data() + size_t(y) * size_t(q.src.w);
      for (int x = 0; x < q.src.w; ++x)
        out[x] = modulated<true, true>(in[x], q.modulate.r, q.modulate.g, q.modulate.b, q.modulate.a);
    }
    from = {tinted.data(), q.src.w, q.src.w, q.src.h};
    qq.src.x = qq.src.y = 0;
    qq.modulate = {255, 255, 255, 255};
  }
  spanBlitPlain(dst, x0, x1, y0, y1, from, qq, mode);
}

namespace {
void spanBlitPlain(const PixelView& dst, int x0, int x1, int y0, int y1, const PixelView& src, const SpanQuad& q,
                   SpanMode mode) {
  static thread_local std::vector<int> cols, rows;
  sampleSteps(rows, q.dst.h, q.src.y, q.src.h, q.flipY, y0 - q.dst.y, y1 - q.dst.y);
  const bool straight = q.dst.w == q.src.w && !q.flipX;
  if (!straight) sampleSteps(cols, q.dst.w, q.src.x, q.src.w, q.flipX, x0 - q.dst.x, x1 - q.dst.x);
  const Rows k{dst,
               src,
               x0,
               x1,
               straight ? nullptr : cols.data(),
               q.src.x + (x0 - q.dst.x),
               q.modulate.r,
               q.modulate.g,
               q.modulate.b,
               q.modulate.a};
  switch (mode) {
    case SpanMode::COPY: dispatchTint<SpanMode::COPY>(k, rows.data(), y0, y1); break;
    case SpanMode::BLEND: dispatchTint<SpanMode::BLEND>(k, rows.data(), y0, y1); break;
    case SpanMode::ADD: dispatchTint<SpanMode::ADD>(k, rows.data(), y0, y1); break;
    case SpanMode::MOD: dispatchTint<SpanMode::MOD>(k, rows.data(), y0, y1); break;
  }
}

}  // namespace

}  // namespace eng
