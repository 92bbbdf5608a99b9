#pragma once
// The pixel arithmetic of the span blitter and the triangle filler (SpanBlit.h):
// SDL's software blitters' integer formulas, one pixel at a time, with SSE2
// four, with AVX2 eight. Not for use outside engine/render.
#include <algorithm>
#include <cstdint>

#include "engine/render/SpanBlit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::span {

// The arithmetic of SDL's software blitters, so that a frame drawn here looks
// as SDL would draw it: the tinted, scaled and added blits divide by 255 and
// drop the fraction; SDL's plain one-to-one blend shifts by 8 instead.
enum class Op {
  COPY,
  OVER,       // blend, as SDL's tinted or scaled blits
  OVER_FAST,  // blend, as SDL's one-to-one untinted blit
  ADD,
  MOD,
};

// floor(x / 255) for x in [0, 255 * 255].
inline uint32_t div255(uint32_t x) { return ((x + 1) * 257) >> 16; }

inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// The texel with the quad's colour multiplied in.
template <bool MODULATE>
inline uint32_t modulated(uint32_t s, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
  if constexpr (!MODULATE) return s;
  return pack(div255((s >> 24) * ma), div255(((s >> 16) & 0xFF) * mr), div255(((s >> 8) & 0xFF) * mg),
              div255((s & 0xFF) * mb));
}

template <Op OP>
inline uint32_t combine(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24, c[3] = {(s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF};
  const uint32_t da = d >> 24, e[3] = {(d >> 16) & 0xFF, (d >> 8) & 0xFF, d & 0xFF};
  uint32_t o[3];
  if constexpr (OP == Op::COPY) {
    return s;
  } else if constexpr (OP == Op::OVER) {
    for (int k = 0; k < 3; ++k) o[k] = div255(c[k] * a) + div255(e[k] * (255 - a));
    return pack(a + div255(da * (255 - a)), o[0], o[1], o[2]);
  } else if constexpr (OP == Op::OVER_FAST) {
    if (a == 0) return d;
    if (a == 255) return s;
    for (int k = 0; k < 3; ++k) o[k] = (c[k] * a + e[k] * (256 - a)) >> 8;
    return pack(a + ((da * (255 - a)) >> 8), o[0], o[1], o[2]);
  } else if constexpr (OP == Op::ADD) {
    for (int k = 0; k < 3; ++k) o[k] = std::min(255u, e[k] + div255(c[k] * a));
    return pack(da, o[0], o[1], o[2]);
  } else {  // MOD: the destination's colour times the source's
    for (int k = 0; k < 3; ++k) o[k] = div255(c[k] * e[k]);
    return pack(da, o[0], o[1], o[2]);
  }
}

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
// floor(x / 255) for x in [0, 255 * 255] on every 16-bit lane.
inline __m128i div255v(__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_set1_epi16(257)); }
// Each pixel's alpha on all four of its lanes.
inline __m128i alphas(__m128i w) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, 0xFF), 0xFF); }
inline __m128i select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

template <Op OP, bool MODULATE>
inline __m128i combine4(__m128i s8, __m128i d8, __m128i mod) {
  Wide s = widen(s8);
  if constexpr (MODULATE) s = {div255v(_mm_mullo_epi16(s.lo, mod)), div255v(_mm_mullo_epi16(s.hi, mod))};
  if constexpr (OP == Op::COPY) {
    return narrow(s);
  } else {
    const Wide d = widen(d8);
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(255);
    auto one = [&](__m128i sv, __m128i dv) {
      const __m128i a = alphas(sv), na = _mm_sub_epi16(full, a);
      if constexpr (OP == Op::OVER) {
        // colour: s a + d (1 - a); alpha: a + da (1 - a)
        const __m128i sc = div255v(_mm_mullo_epi16(_mm_or_si128(sv, _mm_and_si128(alphaLane, full)), a));
        return _mm_add_epi16(sc, div255v(_mm_mullo_epi16(dv, na)));
      } else if constexpr (OP == Op::OVER_FAST) {
        const __m128i colour = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(sv, a), _mm_mullo_epi16(dv, _mm_sub_epi16(_mm_set1_epi16(256), a))), 8);
        const __m128i alpha = _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(dv, na), 8));
        const __m128i out = select(alphaLane, alpha, colour);
        return select(_mm_cmpeq_epi16(a, _mm_setzero_si128()), dv, select(_mm_cmpeq_epi16(a, full), sv, out));
      } else if constexpr (OP == Op::ADD) {
        return _mm_add_epi16(dv, div255v(_mm_mullo_epi16(sv, _mm_andnot_si128(alphaLane, a))));
      } else {  // MOD
        return div255v(_mm_mullo_epi16(_mm_or_si128(sv, _mm_and_si128(alphaLane, full)), dv));
      }
    };
    return narrow({one(s.lo, d.lo), one(s.hi, d.hi)});
  }
}
#endif

// The first pixels of a row of [0, n) drawn eight at a time where the
// machine has AVX2 (SpanAvx2.cpp); returns how many (a multiple of 8; 0
// without AVX2). `in` is contiguous, or picked by `cols`.
int drawSpan8(Op op, bool modulate, uint32_t* out, const uint32_t* in, const int* cols, int n, uint32_t mr,
              uint32_t mg, uint32_t mb, uint32_t ma);
// Off: drawSpan8 draws nothing, so the four-pixel form does it all (tests).
void setWideRows(bool on);

}  // namespace eng::span
