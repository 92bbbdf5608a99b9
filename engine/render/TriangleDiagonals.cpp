/*
 * Rewrites the indices of triangle pairs that form an upright rectangle so that the diagonal
 * between them runs a fixed way: top left to bottom right when textured, bottom left to top right
 * when not. Six indices are taken at a time; the vertices stay untouched, and a pair that fails a
 * check keeps its order.
 */
#include "engine/render/TriangleDiagonals.h"

#include <algorithm>

namespace eng {

void chooseDiagonals(const SDL_Vertex* v, int* idx, int ni, bool textured) {
  for (int t = 0; t + 6 <= ni; t += 6) {
    int* a = idx + t;
    int* b = idx + t + 3;
    // The four corners: the first triangle's three and the second's odd one.
    int extra = -1, shared = 0;
    for (int i = 0; i < 3; ++i) {
      bool inFirst = b[i] == a[0] || b[i] == a[1] || b[i] == a[2];
      shared += inFirst;
      if (!inFirst) extra = b[i];
    }
    if (shared != 2 || extra < 0) continue;
    const int c[4] = {a[0], a[1], a[2], extra};
    float x0 = v[c[0]].position.x, x1 = x0, y0 = v[c[0]].position.y, y1 = y0;
    for (int k : c) {
      x0 = std::min(x0, v[k].position.x); x1 = std::max(x1, v[k].position.x);
      y0 = std::min(y0, v[k].position.y); y1 = std::max(y1, v[k].position.y);
    }
    if (x0 == x1 || y0 == y1) continue;
    int tl = -1, tr = -1, br = -1, bl = -1;
    for (int k : c) {
      const SDL_FPoint& q = v[k].position;
      bool left = q.x == x0, right = q.x == x1, top = q.y == y0, bottom = q.y == y1;
      if (left && top) tl = k; else if (right && top) tr = k; else if (right && bottom) br = k; else if (left && bottom) bl = k;
    }
    // A corner must lie exactly on two sides of the bounding box. The diamond (5,0), (10,5),
    // (5,10), (0,5) has none that does, so it is skipped.
    if (tl < 0 || tr < 0 || br < 0 || bl < 0) continue;
    if (textured) {
      a[0] = tl; a[1] = tr; a[2] = br;
      b[0] = tl; b[1] = br; b[2] = bl;
    } else {
      a[0] = bl; a[1] = br; a[2] = tr;
      b[0] = bl; b[1] = tr; b[2] = tl;
    }
  }
}

}  // namespace eng
