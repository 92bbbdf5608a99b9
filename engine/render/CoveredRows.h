#pragma once
// What later draws of a frame paint over for good: per row, the columns an
// opaque picture (or a copied one) writes whatever lies under them. An
// earlier draw's rows at its top and bottom that lie wholly under such
// columns are never seen and need not be drawn. The queue is walked from its
// last draw back: each draw is trimmed by what comes after it, then adds
// what it covers. Not for use outside engine/render.
#include <utility>
#include <vector>

#include "engine/render/SpanBlit.h"

namespace eng::detail {

class CoveredRows {
 public:
  void reset(int height);  // nothing covered
  // The rows [*y0, *y1) of a draw over columns [x0, x1), less the rows at
  // either end whose columns are all covered (possibly all of them).
  void trim(int x0, int x1, int* y0, int* y1) const;
  // Marks the rows `q` writes opaque across its width inside `clip`: every
  // row when it copies, the rows whose texels are opaque (src.opaque) when it
  // blends them at full opacity; nothing for other modes.
  void cover(const SpanQuad& q, const PixelView& src, SpanMode mode, const IntRect& clip);
  // Appends the covered columns of rows [y0, y1) (inside the frame) to `out`.
  void copyRows(int y0, int y1, std::vector<HiddenRuns>& out) const {
    out.insert(out.end(), rows_.begin() + y0, rows_.begin() + y1);
  }

 private:
  // Joins [x0, x1) to the row's runs; when they are more than a row keeps,
  // the narrowest is forgotten (it is then drawn under, as if uncovered).
  void coverRow(int y, int x0, int x1);
  std::vector<HiddenRuns> rows_;
};

}  // namespace eng::detail
