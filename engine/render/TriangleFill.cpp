// The triangle filler (SpanBlit.h): solid triangles as SDL's software
// renderer covers and colours them, one run of pixels a row.
#include <algorithm>
#include <cmath>

#include "engine/render/SpanBlit.h"
#include "engine/render/SpanPixels.h"

namespace eng {

using namespace span;

namespace {

// A colour blended as SDL blends a solid triangle's scratch surface into the
// destination: each product shifted by 8 on its own, alpha blended as a
// channel whose source is 255 (measured against SDL 2.26, pixel for pixel).
uint32_t blend(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  auto mix = [&](int shift, uint32_t from) { return ((from * a) >> 8) + ((((d >> shift) & 0xFF) * (255 - a)) >> 8); };
  return pack(mix(24, 255), mix(16, (s >> 16) & 0xFF), mix(8, (s >> 8) & 0xFF), mix(0, s & 0xFF));
}

#if defined(__SSE2__)
// The same for four pixels of one colour `s8`.
__m128i blend4(__m128i s8, __m128i d8) {
  const __m128i full = _mm_set1_epi16(255), alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const Wide s = widen(s8), d = widen(d8);
  auto one = [&](__m128i sv, __m128i dv) {
    const __m128i a = alphas(sv), na = _mm_sub_epi16(full, a);
    const __m128i sc = _mm_srli_epi16(_mm_mullo_epi16(_mm_or_si128(sv, _mm_and_si128(alphaLane, full)), a), 8);
    const __m128i out = _mm_add_epi16(sc, _mm_srli_epi16(_mm_mullo_epi16(dv, na), 8));
    return select(_mm_cmpeq_epi16(a, _mm_setzero_si128()), dv, select(_mm_cmpeq_epi16(a, full), sv, out));
  };
  return narrow({one(s.lo, d.lo), one(s.hi, d.hi)});
}
#endif

// One colour over a run of pixels: written, blended as SDL blends a
// triangle's scratch surface into the destination, or added.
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
  const __m128i s8 = _mm_set1_epi32(int(colour));
  for (; i + 4 <= n; i += 4) {
    __m128i* o = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(o, blend4(s8, _mm_loadu_si128(o)));
  }
#endif
  for (; i < n; ++i) out[i] = blend(colour, out[i]);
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

// One edge from corner a to corner b (in half pixels) of a shape wound
// clockwise or not, for the pixels from column x0 of row y0 on: its function
// (a corner's weight in a triangle) and the bound it puts on each row.
struct Edge {
  int64_t stepX = 0, stepY = 0, w0 = 0, size = 1;
  bool lower = false;
  Channel bound;
  // A pixel x (from x0) of a row is inside the edge when m + x * stepX >= 0,
  // m = w + bias at the row's first pixel: a bound on x, floor(m / |stepX|),
  // stepped from row to row as quotient and remainder.
  // A horizontal edge (stepX 0) lies on the box's top or bottom, and pixel
  // centres are half a pixel off it: every row of the box is on one side,
  // an upper bound of all of the row or of none.
  void start(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool clockwise, int x0, int y0, int width) {
    const int64_t sign = clockwise ? 1 : -1;
    stepX = sign * 2 * (ay - by);
    stepY = sign * 2 * (bx - ax);
    w0 = sign * cross(ax, ay, bx, by, int64_t(x0) * 2 + 1, int64_t(y0) * 2 + 1);
    const int64_t m = w0 + (topLeft(ax, ay, bx, by, clockwise) ? 0 : -1);
    lower = stepX > 0;
    size = stepX != 0 ? (stepX > 0 ? stepX : -stepX) : 1;
    if (stepX != 0) bound.start(m, stepY, size);
    else bound.q = m >= 0 ? width : -1;  // and dq = dr = 0
  }
  // Narrows the row's [lo, hi) and moves on to the next row.
  void limit(int64_t* lo, int64_t* hi) {
    const int64_t q = bound.q;
    if (lower) *lo = std::max(*lo, -q);  // x >= ceil(-m / s)
    else *hi = std::min(*hi, q + 1);     // x <= floor(m / s)
    bound.step(size);
  }
};

// Calls run(y, x0, from, to, w, stepX, area) for every row y of the triangle
// inside `clip` that has pixels in it: the pixels x0 + [from, to), and the
// weights of the three corners at pixel x0 of the row (w, in half pixels,
// each moving by stepX a pixel; they add up to `area`), as SDL's software
// renderer covers and weighs them.
template <class Run>
void rasterise(const IntRect& clip, const TriangleCorner c[3], Run&& run) {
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
  if (!clockwise) area = -area;
  // Edge k is the one opposite corner k; its function is corner k's weight.
  const int e0[3] = {1, 2, 0}, e1[3] = {2, 0, 1};
  Edge edge[3];
  int64_t stepX[3];
  for (int k = 0; k < 3; ++k) {
    edge[k].start(px[e0[k]], py[e0[k]], px[e1[k]], py[e1[k]], clockwise, x0, y0, x1 - x0);
    stepX[k] = edge[k].stepX;
  }
  for (int y = y0; y < y1; ++y) {
    int64_t lo = 0, hi = x1 - x0;
    for (Edge& e : edge) e.limit(&lo, &hi);
    if (lo >= hi) continue;
    int64_t w[3];
    for (int k = 0; k < 3; ++k) w[k] = edge[k].w0 + int64_t(y - y0) * edge[k].stepY;
    run(y, x0, int(lo), int(hi), w, stepX, area);
  }
}

}  // namespace

void fillTriangle(const PixelView& dst, const IntRect& clip, const TriangleCorner c[3], SpanMode mode) {
  const bool uniform = c[0].color == c[1].color && c[1].color == c[2].color;
  auto pack4 = [](Color4B q) { return uint32_t(q.a) << 24 | uint32_t(q.r) << 16 | uint32_t(q.g) << 8 | uint32_t(q.b); };
  int64_t along[4] = {};
  bool rowsUniform = true, haveAlong = false;
  rasterise(clip, c, [&](int y, int x0, int from, int to, const int64_t w[3], const int64_t stepX[3], int64_t area) {
    uint32_t* out = dst.row(y) + x0;
    if (uniform) {
      fillRun(out + from, to - from, pack4(c[0].color), mode);
      return;
    }
    // How each channel's numerator moves from one pixel of a row to the next
    // (the same on every row: worked out on the first): nowhere when the
    // colour changes only from row to row (a vertical gradient).
    if (!haveAlong) {
      for (int j = 0; j < 4; ++j) {
        along[j] = 0;
        for (int k = 0; k < 3; ++k) along[j] += stepX[k] * int64_t(c[k].color.*kChannels[j]);
        rowsUniform = rowsUniform && along[j] == 0;
      }
      haveAlong = true;
    }
    // Each channel is (w0 c0 + w1 c1 + w2 c2) / area, truncated: kept as a
    // quotient and a remainder, stepped along the row without dividing.
    Channel ch[4];
    for (int j = 0; j < 4; ++j) {
      int64_t n = 0;
      for (int k = 0; k < 3; ++k) n += (w[k] + int64_t(from) * stepX[k]) * int64_t(c[k].color.*kChannels[j]);
      ch[j].start(n, along[j], area);
    }
    if (rowsUniform) {  // one colour a row
      fillRun(out + from, to - from, uint32_t(ch[0].q & 0xFF) << 24 | uint32_t(ch[1].q & 0xFF) << 16 |
                                         uint32_t(ch[2].q & 0xFF) << 8 | uint32_t(ch[3].q & 0xFF), mode);
      return;
    }
    for (int x = from; x < to; ++x) {
      const uint32_t colour = uint32_t(ch[0].q & 0xFF) << 24 | uint32_t(ch[1].q & 0xFF) << 16 |
                              uint32_t(ch[2].q & 0xFF) << 8 | uint32_t(ch[3].q & 0xFF);
      if (mode == SpanMode::COPY) out[x] = colour;
      else if (mode == SpanMode::ADD) out[x] = combine<Op::ADD>(colour, out[x]);
      else out[x] = blend(colour, out[x]);
      for (Channel& k : ch) k.step(area);
    }
  });
}

bool fillFan(const PixelView& dst, const IntRect& clip, const TriangleCorner* const tris[], int n, SpanMode mode) {
  // Up to this many triangles (a circle's fan); more are left to the caller.
  constexpr int kMaxFan = 128;
  if (n < 2 || n > kMaxFan) return false;
  auto same = [](const TriangleCorner& a, const TriangleCorner& b) { return a.x == b.x && a.y == b.y; };
  const Color4B colour = tris[0][0].color;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < 3; ++j)
      if (!(tris[k][j].color == colour)) return false;
  // A fan: one centre, each triangle (turned to start there, which keeps
  // its edges) starting where the one before it ends, every one wound one way.
  TriangleCorner fan[kMaxFan][3];
  auto arrange = [&](const TriangleCorner& centre) {
    for (int k = 0; k < n; ++k) {
      const TriangleCorner* t = tris[k];
      const int j = same(t[0], centre) ? 0 : same(t[1], centre) ? 1 : same(t[2], centre) ? 2 : -1;
      if (j < 0) return false;
      for (int i = 0; i < 3; ++i) fan[k][i] = t[(j + i) % 3];
      if (k > 0 && !same(fan[k][1], fan[k - 1][2])) return false;
    }
    return true;
  };
  if (!arrange(tris[0][0]) && !arrange(tris[0][1]) && !arrange(tris[0][2])) return false;
  const TriangleCorner centre = fan[0][0];
  int64_t area = 0;
  bool clockwise = false;
  for (int k = 0; k < n; ++k) {
    const TriangleCorner* t = fan[k];
    const int64_t a = cross(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y);
    if (a == 0) {
      if (same(t[1], t[2])) continue;  // a rim corner twice (a small circle): covers nothing
      return false;
    }
    if (area != 0 && (a > 0) != clockwise) return false;
    clockwise = a > 0;
    area += a > 0 ? a : -a;
  }
  if (area == 0) return false;
  // Its outline: the rim, closed through the centre unless the rim closes itself.
  int64_t ox[kMaxFan + 2], oy[kMaxFan + 2];
  int m = 0;
  const bool closed = same(fan[n - 1][2], fan[0][1]);
  if (!closed) ox[m] = centre.x, oy[m++] = centre.y;
  for (int k = 0; k < n; ++k)
    if (k == 0 || !same(fan[k][1], fan[k - 1][1])) ox[m] = fan[k][1].x, oy[m++] = fan[k][1].y;
  if (!closed && !same(fan[n - 1][2], fan[n - 1][1])) ox[m] = fan[n - 1][2].x, oy[m++] = fan[n - 1][2].y;
  if (closed && m > 1 && ox[m - 1] == ox[0] && oy[m - 1] == oy[0]) --m;
  if (m < 3) return false;
  // Convex, turning one way once round, and the triangles' areas add up to its
  // own: then they cover it once, and its pixels are theirs (pixel centres
  // never fall on a corner, and the top-left rule gives a pixel on an edge
  // between two of them to one).
  int64_t outline = 0;
  double turning = 0;
  for (int k = 0; k < m; ++k) {
    const int a = k, b = (k + 1) % m, c = (k + 2) % m;
    const int64_t turn = cross(ox[a], oy[a], ox[b], oy[b], ox[c], oy[c]);
    if (turn != 0 && (turn > 0) != clockwise) return false;
    outline += ox[a] * oy[b] - ox[b] * oy[a];
    turning += std::atan2(double(turn), double((ox[b] - ox[a]) * (ox[c] - ox[b]) + (oy[b] - oy[a]) * (oy[c] - oy[b])));
  }
  if ((outline > 0 ? outline : -outline) != area || std::fabs(std::fabs(turning) - 6.283185307) > 1) return false;
  int64_t bx0 = ox[0], by0 = oy[0], bx1 = ox[0], by1 = oy[0];
  for (int k = 1; k < m; ++k)
    bx0 = std::min(bx0, ox[k]), by0 = std::min(by0, oy[k]), bx1 = std::max(bx1, ox[k]), by1 = std::max(by1, oy[k]);
  const int x0 = std::max(int(bx0), clip.x), x1 = std::min(int(bx1), clip.x + clip.w);
  const int y0 = std::max(int(by0), clip.y), y1 = std::min(int(by1), clip.y + clip.h);
  if (x0 >= x1 || y0 >= y1) return true;
  Edge edge[kMaxFan + 2];
  for (int k = 0; k < m; ++k) {
    const int b = (k + 1) % m;
    edge[k].start(ox[k] * 2, oy[k] * 2, ox[b] * 2, oy[b] * 2, clockwise, x0, y0, x1 - x0);
  }
  const uint32_t packed = uint32_t(colour.a) << 24 | uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | colour.b;
  for (int y = y0; y < y1; ++y) {
    int64_t lo = 0, hi = x1 - x0;
    for (int k = 0; k < m; ++k) edge[k].limit(&lo, &hi);
    if (lo < hi) fillRun(dst.row(y) + x0 + lo, int(hi - lo), packed, mode);
  }
  return true;
}

namespace {
template <Op OP, bool MODULATE>
void texturedRows(const PixelView& dst, const IntRect& clip, const TriangleCorner c[3], const TexelCorner s[3],
                  const PixelView& src) {
  const uint32_t mr = c[0].color.r, mg = c[0].color.g, mb = c[0].color.b, ma = c[0].color.a;
  rasterise(clip, c, [&](int y, int x0, int from, int to, const int64_t w[3], const int64_t stepX[3], int64_t area) {
    // The texel is (w0 s0 + w1 s1 + w2 s2) / area, truncated, on either axis.
    Channel u, v;
    int64_t nu = 0, du = 0, nv = 0, dv = 0;
    for (int k = 0; k < 3; ++k) {
      const int64_t wk = w[k] + int64_t(from) * stepX[k];
      nu += wk * s[k].x, du += stepX[k] * s[k].x;
      nv += wk * s[k].y, dv += stepX[k] * s[k].y;
    }
    u.start(nu, du, area);
    v.start(nv, dv, area);
    uint32_t* out = dst.row(y) + x0;
    for (int x = from; x < to; ++x) {
      const uint32_t t = modulated<MODULATE>(src.row(int(v.q))[u.q], mr, mg, mb, ma);
      u.step(area);
      v.step(area);
      if constexpr (OP == Op::OVER || OP == Op::ADD) {
        if ((t >> 24) == 0) continue;  // leaves the pixel as it is
        if (OP == Op::OVER && (t >> 24) == 255) {  // covers it
          out[x] = t;
          continue;
        }
      }
      out[x] = combine<OP>(t, out[x]);
    }
  });
}

template <Op OP>
void texturedTint(const PixelView& dst, const IntRect& clip, const TriangleCorner c[3], const TexelCorner s[3],
                  const PixelView& src) {
  if (c[0].color == Color4B(255, 255, 255, 255)) texturedRows<OP, false>(dst, clip, c, s, src);
  else texturedRows<OP, true>(dst, clip, c, s, src);
}
}  // namespace

void blitTriangle(const PixelView& dst, const IntRect& clip, const TriangleCorner c[3], const TexelCorner s[3],
                  const PixelView& src, SpanMode mode) {
  switch (mode) {
    case SpanMode::COPY: return texturedTint<Op::COPY>(dst, clip, c, s, src);
    case SpanMode::BLEND: return texturedTint<Op::OVER>(dst, clip, c, s, src);
    case SpanMode::ADD: return texturedTint<Op::ADD>(dst, clip, c, s, src);
    case SpanMode::MOD: return texturedTint<Op::MOD>(dst, clip, c, s, src);
  }
}

}  // namespace eng
