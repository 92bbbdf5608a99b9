/*
 * Keeps, for each row of the frame, a short sorted list of column runs that later draws paint
 * opaque. cover() works out which rows of a quad are opaque across the clipped width and hands
 * them to coverRow(), which merges them into the list. trim() reads the lists to shorten an
 * earlier draw. A run that is missing only costs drawing time, while one too many would leave a
 * hole in the picture.
 */
#include "engine/render/CoveredRows.h"

#include <algorithm>
#include <cstdint>

namespace eng::detail {

namespace {
// The texel SDL's nearest stepping takes for pixel `i` of a span of `dstLen`
// pixels over `srcLen` texels from `srcFrom` (mirrored after scaling).
int sampleAt(int dstLen, int srcFrom, int srcLen, bool flip, int i) {
  // Steps are 16.16 fixed point, starting half a step in. Two texels over four pixels give a step
  // of 32768, so pixels 0 to 3 take texels 0, 0, 1, 1.
  const int64_t inc = (int64_t(srcLen) << 16) / dstLen;
  const int at = flip ? dstLen - 1 - i : i;
  return srcFrom + std::min(int((inc / 2 + int64_t(at) * inc) >> 16), srcLen - 1);
}
}  // namespace

void CoveredRows::reset(int height) { rows_.assign(size_t(std::max(height, 0)), HiddenRuns()); }

void CoveredRows::trim(int x0, int x1, int* y0, int* y1) const {
  auto covered = [&](int y) {
    if (y < 0 || y >= int(rows_.size())) return false;
    const HiddenRuns& h = rows_[size_t(y)];
    // One run must hold the whole range; touching runs are already joined, so a range spread over
    // two runs has a gap.
    for (int r = 0; r < h.n; ++r)
      if (h.run[r].first <= x0 && x1 <= h.run[r].second) return true;
    return false;
  };
  while (*y0 < *y1 && covered(*y0)) ++*y0;
  while (*y1 > *y0 && covered(*y1 - 1)) --*y1;
}

void CoveredRows::coverRow(int y, int x0, int x1) {
  HiddenRuns& h = rows_[size_t(y)];
  // One slot more than a row keeps, since adding a range lengthens the list by one at most.
  std::pair<int, int> all[HiddenRuns::kMax + 1];
  int n = 0;
  bool placed = false;
  for (int r = 0; r < h.n; ++r) {
    const std::pair<int, int>& run = h.run[r];
    // The comparison is strict so that [0, 10) and [10, 20) join into [0, 20).
    if (run.second < x0) {  // wholly before the new one
      all[n++] = run;
    } else if (run.first > x1) {  // wholly after it
      if (!placed) all[n++] = {x0, x1}, placed = true;
      all[n++] = run;
    } else {  // touching: joined into it
      x0 = std::min(x0, run.first), x1 = std::max(x1, run.second);
    }
  }
  if (!placed) all[n++] = {x0, x1};
  if (n > HiddenRuns::kMax) {
    int narrowest = 0;
    for (int r = 1; r < n; ++r)
      if (all[r].second - all[r].first < all[narrowest].second - all[narrowest].first) narrowest = r;
    std::copy(all + narrowest + 1, all + n, all + narrowest);
    --n;
  }
  h.n = n;
  std::copy(all, all + n, h.run);
}

void CoveredRows::cover(const SpanQuad& q, const PixelView& src, SpanMode mode, const IntRect& clip) {
  if (q.dst.w <= 0 || q.dst.h <= 0 || q.src.w <= 0 || q.src.h <= 0) return;
  const bool copies = mode == SpanMode::COPY;
  if (!copies && !(mode == SpanMode::BLEND && q.modulate.a == 255 && src.opaque)) return;
  const int x0 = std::max(q.dst.x, clip.x), x1 = std::min(q.dst.x + q.dst.w, clip.x + clip.w);
  const int y0 = std::max({q.dst.y, clip.y, 0}), y1 = std::min({q.dst.y + q.dst.h, clip.y + clip.h, int(rows_.size())});
  if (x0 >= x1 || y0 >= y1) return;
  // Sampling is monotonic: the row's texels lie between those of its ends.
  const int ca = sampleAt(q.dst.w, q.src.x, q.src.w, q.flipX, x0 - q.dst.x);
  const int cb = sampleAt(q.dst.w, q.src.x, q.src.w, q.flipX, x1 - 1 - q.dst.x);
  const int c0 = std::min(ca, cb), c1 = std::max(ca, cb) + 1;
  for (int y = y0; y < y1; ++y) {
    if (!copies) {
      const int sy = sampleAt(q.dst.h, q.src.y, q.src.h, q.flipY, y - q.dst.y);
      // The row counts only if its single opaque run holds every texel from c0 up to, but not
      // including, c1.
      if (src.opaque[2 * sy] > c0 || src.opaque[2 * sy + 1] < c1) continue;
    }
    coverRow(y, x0, x1);
  }
}

}  // namespace eng::detail
