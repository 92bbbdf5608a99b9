/*
 * Finds the texture and source rectangle for a GID, from either a shared atlas or the tile's own
 * image. A diagonal flip is met by choosing a transposed texture, so only the horizontal and
 * vertical flips are passed on. tmxAppendQuad is separate: it turns finished corners into vertices
 * and indices.
 */
#include "engine/tilemap/TMXTileImage.h"

#include "engine/render/Renderer.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTileGeometry.h"

namespace eng {

namespace {
Texture* picture(const std::string& path, std::optional<Color3B> transparent, bool transposed) {
  auto& cache = TextureCache::instance();
  return transposed ? cache.getTransposed(path, transparent) : cache.get(path, transparent);
}
}  // namespace

bool tmxTileImage(const TMXMapInfo& map, uint32_t gidWithFlags, TMXTileImage* out) {
  const TMXTilesetInfo* ts = map.tilesetForGid(gidWithFlags & kTMXGidMask);
  if (!ts) return false;
  // Local ids count from 0 within the set: GID 105 in a set starting at 101 is tile 4.
  const uint32_t local = (gidWithFlags & kTMXGidMask) - ts->firstGid;
  const bool side = gidWithFlags & kTMXFlippedDiagonally;
  // Filled here and copied to out only at the end, so a false return leaves the caller's value
  // untouched.
  TMXTileImage t;
  t.offset = ts->tileOffset;
  t.flags = gidWithFlags & (kTMXFlippedHorizontally | kTMXFlippedVertically);
  // A set with an atlas image uses it for all its tiles; per-tile images are looked up only when
  // there is none.
  if (!ts->imagePath.empty()) {
    t.texture = picture(ts->imagePath, ts->transparentColor, side);
    if (!t.texture) return false;
    // The declared size keeps the atlas layout right even when the image is a placeholder.
    t.imageSize = ts->imageSize.width > 0 && ts->imageSize.height > 0
                      ? ts->imageSize
                      : Size(float(t.texture->width()), float(t.texture->height()));
    if (side) t.imageSize = Size(t.imageSize.height, t.imageSize.width);
    if (!tmxAtlasRect(*ts, local, side ? Size(t.imageSize.height, t.imageSize.width) : t.imageSize, &t.source))
      return false;
    t.tileSize = ts->tileSize;
  } else {
    auto it = ts->tileImages.find(local);
    if (it == ts->tileImages.end()) return false;
    auto key = ts->tileImageTransparent.find(local);
    // The upright image is fetched first even for a turned tile, because its size and the tile's
    // rectangle are given in that orientation. The transposed copy takes its place below.
    t.texture = picture(it->second,
                        key == ts->tileImageTransparent.end() ? std::nullopt : std::optional<Color3B>(key->second), false);
    if (!t.texture) return false;
    t.imageSize = Size(float(t.texture->width()), float(t.texture->height()));
    auto rect = ts->tileImageRects.find(local);
    // A tile without a rectangle of its own shows the whole image.
    t.source = rect == ts->tileImageRects.end() ? Rect(0, 0, t.imageSize.width, t.imageSize.height) : rect->second;
    t.tileSize = t.source.size;
    if (side) {
      t.texture = picture(it->second,
                          key == ts->tileImageTransparent.end() ? std::nullopt : std::optional<Color3B>(key->second), true);
      t.imageSize = Size(t.imageSize.height, t.imageSize.width);
    }
  }
  // tmxTileQuad divides by this size, so an empty image must not get through.
  if (t.imageSize.width <= 0 || t.imageSize.height <= 0) return false;
  if (side) {  // the same rectangle in the transposed image
    // Transposing swaps x with y and width with height: a 16 x 24 rectangle at (32, 0) becomes 24
    // x 16 at (0, 32).
    t.source = Rect(t.source.origin.y, t.source.origin.x, t.source.size.height, t.source.size.width);
    t.tileSize = Size(t.tileSize.height, t.tileSize.width);
  }
  *out = t;
  return true;
}

void tmxAppendQuad(std::vector<Vertex>& v, std::vector<int>& idx, const TMXTileQuad& q) {
  // Taken before the vertices are added, so the indices point at this quad in a shared buffer.
  // With 8 vertices present they are 8, 9, 10 and 10, 9, 11: two triangles with the same winding
  // that share the diagonal.
  int base = int(v.size());
  for (int k = 0; k < 4; ++k) v.push_back(Vertex{q.pos[k].x, q.pos[k].y, Color4B(), q.uv[k].x, q.uv[k].y});
  for (int i : {0, 1, 2, 2, 1, 3}) idx.push_back(base + i);
}

}  // namespace eng
