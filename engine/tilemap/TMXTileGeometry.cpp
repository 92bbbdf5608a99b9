/*
 * Works out where a tile lies in its atlas image and how its four corners map to the layer and the
 * texture. Image rectangles count pixels down from the top-left, while layer positions count up
 * from the bottom-left, so the second function turns rows and offsets over.
 */
#include "engine/tilemap/TMXTileGeometry.h"

#include <utility>

#include "engine/tilemap/TMXMapInfo.h"

namespace eng {

bool tmxAtlasRect(const TMXTilesetInfo& ts, uint32_t localId, Size imageSize, Rect* out) {
  const float tw = ts.tileSize.width, th = ts.tileSize.height;
  const float pitchX = tw + float(ts.spacing), pitchY = th + float(ts.spacing);
  // n tiles have only n - 1 gaps, so one spacing is added to give each tile a full pitch. With
  // 32-pixel tiles, spacing 1, margin 1 and a width of 100, this is 99, and 99 / 33 gives 3
  // columns.
  const float usableW = imageSize.width - 2.f * float(ts.margin) + float(ts.spacing);
  const float usableH = imageSize.height - 2.f * float(ts.margin) + float(ts.spacing);
  long columns = ts.columns > 0 ? ts.columns : long(usableW / pitchX);
  long rows = long(usableH / pitchY);
  if (columns <= 0 || rows <= 0) return false;
  if (ts.tileCount > 0 && localId >= uint32_t(ts.tileCount)) return false;
  // With 3 columns, id 7 is row 2, column 1; in the layout above its rectangle starts at (34, 67).
  long row = long(localId) / columns, col = long(localId) % columns;
  if (row >= rows) return false;
  *out = Rect(float(ts.margin) + float(col) * pitchX, float(ts.margin) + float(row) * pitchY, tw, th);
  return true;
}

TMXTileQuad tmxTileQuad(int col, int row, int layerRows, Size cell, Size tileSize, Vec2 tileOffset, Rect source,
                        Size imageSize, uint32_t flags) {
  const bool flipH = flags & kTMXFlippedHorizontally, flipV = flags & kTMXFlippedVertically,
             flipD = flags & kTMXFlippedDiagonally;
  // A diagonal flip turns the image on its side, swapping its drawn width and height.
  Size drawn = flipD ? Size(tileSize.height, tileSize.width) : tileSize;
  float x0 = float(col) * cell.width + tileOffset.x;
  // Row 0 is the top row, so in a layer of 10 rows with 32-pixel cells it starts at y = 288. The
  // offset points down and is therefore subtracted.
  float y0 = float(layerRows - 1 - row) * cell.height - tileOffset.y;

  TMXTileQuad q;
  // Corner k in tile terms: s = 0 left / 1 right, t = 0 top / 1 bottom.
  const int S[4] = {0, 1, 0, 1}, T[4] = {1, 1, 0, 0};
  for (int k = 0; k < 4; ++k) {
    q.pos[k] = Vec2(x0 + float(S[k]) * drawn.width, y0 + float(1 - T[k]) * drawn.height);
    // Undo the flips in reverse order of application (diagonal, horizontal, vertical).
    float s = float(S[k]), t = float(T[k]);
    // With only the diagonal flip, the bottom-left corner (0, 1) becomes (1, 0) and shows the
    // image's top-right.
    if (flipV) t = 1 - t;
    if (flipH) s = 1 - s;
    if (flipD) std::swap(s, t);
    q.uv[k] = Vec2((source.origin.x + s * source.size.width) / imageSize.width,
                   (source.origin.y + t * source.size.height) / imageSize.height);
  }
  return q;
}

}  // namespace eng
