// The span blitter's rows eight pixels at a time, on x86-64 machines with
// AVX2 (found when first asked); the same arithmetic as SpanPixels.h's
// four-pixel form, lane for lane.
#include "engine/render/SpanPixels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

// Lets one function use AVX2 without building the whole file for it, so such code may run only
// after drawSpan8's CPU check.
#define VEL_AVX2 __attribute__((target("avx2")))

namespace eng::span {

namespace {

// Divides by 255 exactly, rounding down, for products up to 255 * 255: 65025 gives 65026 * 257 >>
// 16 = 255, and 65024 gives 254.
VEL_AVX2 inline __m256i div255w(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_set1_epi16(257));
}
// Copies lane 3 of each pixel, its alpha, over all four of its lanes.
VEL_AVX2 inline __m256i alphasW(__m256i w) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(w, 0xFF), 0xFF); }
VEL_AVX2 inline __m256i selectW(__m256i mask, __m256i yes, __m256i no) {
  return _mm256_or_si256(_mm256_and_si256(mask, yes), _mm256_andnot_si256(mask, no));
}

// Two pixels of each 128-bit half widened to 16-bit lanes (unpack and pack
// keep to their halves, so the order comes back as it was).
template <Op OP>
VEL_AVX2 inline __m256i combineLanes(__m256i sv, __m256i dv) {
  const __m256i alphaLane = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i a = alphasW(sv), na = _mm256_sub_epi16(full, a);
  if constexpr (OP == Op::OVER) {
    // Alpha forced to 255 before the multiply comes out as a itself, while the colours become s *
    // a / 255.
    const __m256i sc = div255w(_mm256_mullo_epi16(_mm256_or_si256(sv, _mm256_and_si256(alphaLane, full)), a));
    return _mm256_add_epi16(sc, div255w(_mm256_mullo_epi16(dv, na)));
  } else if constexpr (OP == Op::OVER_FAST) {
    // The weights a and 256 - a sum to 256, so the total stays within 65280 and fits a lane: s 200
    // over d 100 at a 128 gives 38400 >> 8 = 150.
    const __m256i colour = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(sv, a), _mm256_mullo_epi16(dv, _mm256_sub_epi16(_mm256_set1_epi16(256), a))),
        8);
    const __m256i alpha = _mm256_add_epi16(a, _mm256_srli_epi16(_mm256_mullo_epi16(dv, na), 8));
    const __m256i out = selectW(alphaLane, alpha, colour);
    // The shift alone is inexact at full alpha (s 255 over d 0 would give 254), so opaque pixels
    // take the source and clear ones keep the destination.
    return selectW(_mm256_cmpeq_epi16(a, _mm256_setzero_si256()), dv, selectW(_mm256_cmpeq_epi16(a, full), sv, out));
  } else if constexpr (OP == Op::ADD) {
    // The source's alpha lane is zeroed, which keeps the destination's alpha. A colour sum may
    // pass 255 here; the pack in combine8 clamps it, so 200 + 100 ends as 255.
    return _mm256_add_epi16(dv, div255w(_mm256_mullo_epi16(sv, _mm256_andnot_si256(alphaLane, a))));
  } else {  // MOD
    // A source alpha of 255 leaves the destination's alpha unchanged.
    return div255w(_mm256_mullo_epi16(_mm256_or_si256(sv, _mm256_and_si256(alphaLane, full)), dv));
  }
}

template <Op OP, bool MODULATE>
VEL_AVX2 inline __m256i combine8(__m256i s8, __m256i d8, __m256i mod) {
  const __m256i z = _mm256_setzero_si256();
  __m256i lo = _mm256_unpacklo_epi8(s8, z), hi = _mm256_unpackhi_epi8(s8, z);
  if constexpr (MODULATE) {
    lo = div255w(_mm256_mullo_epi16(lo, mod));
    hi = div255w(_mm256_mullo_epi16(hi, mod));
  }
  if constexpr (OP == Op::COPY) {
    return _mm256_packus_epi16(lo, hi);
  } else {
    const __m256i dlo = _mm256_unpacklo_epi8(d8, z), dhi = _mm256_unpackhi_epi8(d8, z);
    return _mm256_packus_epi16(combineLanes<OP>(lo, dlo), combineLanes<OP>(hi, dhi));
  }
}

template <Op OP, bool MODULATE>
VEL_AVX2 int rows8(uint32_t* out, const uint32_t* in, const int* cols, int n, __m256i mod) {
  // A clear source pixel changes nothing under these three; COPY must still write it, and MOD
  // still multiplies by its colours.
  constexpr bool skipsClear = OP == Op::OVER || OP == Op::OVER_FAST || OP == Op::ADD;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s8 =
        cols ? _mm256_i32gather_epi32(reinterpret_cast<const int*>(in),
                                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols + i)), 4)
             : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    __m256i* o = reinterpret_cast<__m256i*>(out + i);
    if constexpr (skipsClear) {
      const __m256i a = _mm256_srli_epi32(s8, 24);
      // A mask of -1 means that all eight alphas are 0. Testing before the tint is enough, as a
      // tinted 0 stays 0.
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_setzero_si256())) == -1) continue;
      // Untinted only: a tint can lower an alpha of 255, and then the pixels need blending.
      if constexpr ((OP == Op::OVER || OP == Op::OVER_FAST) && !MODULATE) {
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_set1_epi32(255))) == -1) {
          _mm256_storeu_si256(o, s8);
          continue;
        }
      }
    }
    _mm256_storeu_si256(o, combine8<OP, MODULATE>(s8, _mm256_loadu_si256(o), mod));
  }
  // The count done is a multiple of 8: for n = 21 it is 16, and drawSpan finishes the other 5.
  return i;
}

template <bool MODULATE>
VEL_AVX2 int dispatch(Op op, uint32_t* out, const uint32_t* in, const int* cols, int n, __m256i mod) {
  // Picks the operation once per span, so the pixel loop carries no test of it.
  switch (op) {
    case Op::COPY: return rows8<Op::COPY, MODULATE>(out, in, cols, n, mod);
    case Op::OVER: return rows8<Op::OVER, MODULATE>(out, in, cols, n, mod);
    case Op::OVER_FAST: return rows8<Op::OVER_FAST, MODULATE>(out, in, cols, n, mod);
    case Op::ADD: return rows8<Op::ADD, MODULATE>(out, in, cols, n, mod);
    case Op::MOD: return rows8<Op::MOD, MODULATE>(out, in, cols, n, mod);
  }
  return 0;
}

VEL_AVX2 int drawSpan8Avx2(Op op, bool modulate, uint32_t* out, const uint32_t* in, const int* cols, int n, uint32_t mr,
                           uint32_t mg, uint32_t mb, uint32_t ma) {
  // Lanes are listed from the highest down, so each pixel reads blue, green, red, alpha from its
  // lowest lane, matching the unpacked bytes.
  const __m256i mod = _mm256_set_epi16(short(ma), short(mr), short(mg), short(mb), short(ma), short(mr), short(mg),
                                       short(mb), short(ma), short(mr), short(mg), short(mb), short(ma), short(mr),
                                       short(mg), short(mb));
  return modulate ? dispatch<true>(op, out, in, cols, n, mod) : dispatch<false>(op, out, in, cols, n, mod);
}

bool g_wide = true;

}  // namespace

void setWideRows(bool on) { g_wide = on; }

// Returns how many leading pixels were drawn; 0 leaves the whole span to drawSpan's narrower
// loops.
int drawSpan8(Op op, bool modulate, uint32_t* out, const uint32_t* in, const int* cols, int n, uint32_t mr,
              uint32_t mg, uint32_t mb, uint32_t ma) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (!avx2 || !g_wide || n < 8) return 0;
  return drawSpan8Avx2(op, modulate, out, in, cols, n, mr, mg, mb, ma);
}

}  // namespace eng::span

#else

namespace eng::span {
void setWideRows(bool) {}
// Without AVX2 code no pixel is ever taken, so drawSpan starts at the first one.
int drawSpan8(Op, bool, uint32_t*, const uint32_t*, const int*, int, uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }
}  // namespace eng::span

#endif
