#include "engine/render/SpanBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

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

// The pixels [0, n) of a row: `in` is contiguous or picked by `cols`.
template <Op OP, bool MODULATE>
void drawSpan(const Rows& k, uint32_t* __restrict out, const uint32_t* __restrict in, const int* __restrict cols, int n) {
  const uint32_t mr = k.mr, mg = k.mg, mb = k.mb, ma = k.ma;
  constexpr bool skipsClear = OP == Op::OVER || OP == Op::OVER_FAST || OP == Op::ADD;
  int i = 0;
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
  for (int y = y0; y < y1; ++y) {
    const int sy = rows[y - y0];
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
               q.modulate.a};
  const bool oneToOne = q.dst.w == q.src.w && q.dst.h == q.src.h;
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
  out.assign(size_t(v.h) * 2, 0);
  for (int y = 0; y < v.h; ++y) {
    const uint32_t* row = v.row(y);
    int best = 0, bestFrom = 0, from = 0;
    for (int x = 0; x <= v.w; ++x) {
      if (x < v.w && (row[x] >> 24) == 255) continue;
      if (x - from > best) best = x - from, bestFrom = from;
      from = x + 1;
    }
    out[size_t(y) * 2] = bestFrom;
    out[size_t(y) * 2 + 1] = bestFrom + best;
  }
}

namespace {

// One colour over a run of pixels: written, blended as SDL blends a
// triangle's scratch surface into the destination (its one-to-one blit), or added.
void fillRun(uint32_t* out, int n, uint32_t colour, SpanMode mode) {
  if (mode == SpanMode::COPY) {
    std::fill(out, out + n, colour);
    return;
  }
  if (mode == SpanMode::ADD) {
    for (int i = 0; i < n; ++i) out[i] = combine<Op::ADD>(colour, out[i]);
    return;
  }
  if ((colour >> 24) == 255) {
    std::fill(out, out + n, colour);
    return;
  }
  if ((colour >> 24) == 0) return;
  int i = 0;
#if defined(__SSE2__)
  const __m128i s8 = _mm_set1_epi32(int(colour)), none = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    __m128i* o = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(o, combine4<Op::OVER_FAST, false>(s8, _mm_loadu_si128(o), none));
  }
#endif
  for (; i < n; ++i) out[i] = combine<Op::OVER_FAST>(colour, out[i]);
}

// floor(n / d) for d > 0: the quotient in floating point (cheaper than an
// integer division), made exact by the integer tests after it.
int64_t floorDiv(int64_t n, int64_t d) {
  int64_t q = int64_t(std::floor(double(n) / double(d)));
  while (q * d > n) --q;
  while ((q + 1) * d <= n) ++q;
  return q;
}

// floor(n / area) as quotient q and remainder r, for n moving by a fixed
// step (a colour along a row, an edge's bound from row to row) without dividing.
struct Channel {
  int64_t q = 0, r = 0, dq = 0, dr = 0;
  void start(int64_t n, int64_t d, int64_t area) {
    q = floorDiv(n, area), r = n - q * area;
    dq = floorDiv(d, area), dr = d - dq * area;
  }
  void step(int64_t area) {  // without a branch: the carry is as likely as not
    q += dq, r += dr;
    const int64_t carry = r >= area;
    r -= carry * area, q += carry;
  }
};

uint8_t Color4B::* const kChannels[4] = {&Color4B::a, &Color4B::r, &Color4B::g, &Color4B::b};

int64_t cross(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

bool topLeft(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool clockwise) {
  if (clockwise) return (ay == by && ax < bx) || by < ay;
  return (ay == by && bx < ax) || ay < by;
}

}  // namespace

void fillTriangle(const PixelView& dst, const IntRect& clip, const TriangleCorner c[3], SpanMode mode) {
  // Corners in half pixels, so that pixel centres are whole numbers.
  int64_t px[3], py[3];
  for (int k = 0; k < 3; ++k) px[k] = int64_t(c[k].x) * 2, py[k] = int64_t(c[k].y) * 2;
  int64_t area = cross(px[0], py[0], px[1], py[1], px[2], py[2]);
  if (area == 0) return;
  const int bx0 = int(std::min({px[0], px[1], px[2]}) >> 1), by0 = int(std::min({py[0], py[1], py[2]}) >> 1);
  const int bx1 = int(std::max({px[0], px[1], px[2]}) >> 1), by1 = int(std::max({py[0], py[1], py[2]}) >> 1);
  const int x0 = std::max(bx0, clip.x), x1 = std::min(bx1, clip.x + clip.w);
  const int y0 = std::max(by0, clip.y), y1 = std::min(by1, clip.y + clip.h);
  if (x0 >= x1 || y0 >= y1) return;
  const bool clockwise = area > 0;
  const int64_t sign = clockwise ? 1 : -1;
  area *= sign;
  // Edge k is the one opposite corner k; its function is corner k's weight.
  const int e0[3] = {1, 2, 0}, e1[3] = {2, 0, 1};
  int64_t stepX[3], stepY[3], w0[3];
  int bias[3];
  for (int k = 0; k < 3; ++k) {
    const int a = e0[k], b = e1[k];
    stepX[k] = sign * 2 * (py[a] - py[b]);
    stepY[k] = sign * 2 * (px[b] - px[a]);
    w0[k] = sign * cross(px[a], py[a], px[b], py[b], int64_t(x0) * 2 + 1, int64_t(y0) * 2 + 1);
    bias[k] = topLeft(px[a], py[a], px[b], py[b], clockwise) ? 0 : -1;
  }
  const bool uniform = c[0].color == c[1].color && c[1].color == c[2].color;
  auto pack4 = [](Color4B q) { return uint32_t(q.a) << 24 | uint32_t(q.r) << 16 | uint32_t(q.g) << 8 | uint32_t(q.b); };
  // A pixel x (from x0) of a row is inside edge k when m_k + x * stepX_k >= 0,
  // m_k = w_k + bias_k at the row's first pixel: a bound on x, floor(m / |stepX|),
  // stepped from row to row as quotient and remainder.
  // A horizontal edge (stepX 0) lies on the box's top or bottom, and pixel
  // centres are half a pixel off it: every row of the box is on one side,
  // an upper bound of all of the row or of none.
  Channel bound[3];
  int64_t size[3];
  bool lower[3];
  for (int k = 0; k < 3; ++k) {
    const int64_t m = w0[k] + bias[k];
    lower[k] = stepX[k] > 0;
    size[k] = stepX[k] != 0 ? (stepX[k] > 0 ? stepX[k] : -stepX[k]) : 1;
    if (stepX[k] != 0) bound[k].start(m, stepY[k], size[k]);
    else bound[k].q = m >= 0 ? x1 - x0 : -1;  // and dq = dr = 0
  }
  for (int y = y0; y < y1; ++y) {
    int64_t lo = 0, hi = x1 - x0;
    for (int k = 0; k < 3; ++k) {
      const int64_t q = bound[k].q;
      lo = lower[k] ? std::max(lo, -q) : lo;      // x >= ceil(-m / s)
      hi = lower[k] ? hi : std::min(hi, q + 1);   // x <= floor(m / s)
      bound[k].step(size[k]);
    }
    if (lo >= hi) continue;
    const int from = int(lo), to = int(hi);
    int64_t w[3];
    for (int k = 0; k < 3; ++k) w[k] = w0[k] + int64_t(y - y0) * stepY[k];
    uint32_t* out = dst.row(y) + x0;
    if (uniform) {
      fillRun(out + from, to - from, pack4(c[0].color), mode);
      continue;
    }
    // Each channel is (w0 c0 + w1 c1 + w2 c2) / area, truncated: kept as a
    // quotient and a remainder, stepped along the row without dividing.
    Channel ch[4];
    for (int j = 0; j < 4; ++j) {
      int64_t n = 0, d = 0;
      for (int k = 0; k < 3; ++k) {
        const int64_t v = c[k].color.*kChannels[j];
        n += (w[k] + int64_t(from) * stepX[k]) * v;
        d += stepX[k] * v;
      }
      ch[j].start(n, d, area);
    }
    for (int x = from; x < to; ++x) {
      const uint32_t colour = uint32_t(ch[0].q & 0xFF) << 24 | uint32_t(ch[1].q & 0xFF) << 16 |
                              uint32_t(ch[2].q & 0xFF) << 8 | uint32_t(ch[3].q & 0xFF);
      if (mode == SpanMode::COPY) out[x] = colour;
      else if (mode == SpanMode::ADD) out[x] = combine<Op::ADD>(colour, out[x]);
      else out[x] = combine<Op::OVER_FAST>(colour, out[x]);
      for (Channel& k : ch) k.step(area);
    }
  }
}

}  // namespace eng
