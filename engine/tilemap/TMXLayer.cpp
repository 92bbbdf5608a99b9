#include "engine/tilemap/TMXLayer.h"

#include <cmath>
#include <map>

#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTileGeometry.h"

namespace eng {

TMXLayer* TMXLayer::create(std::shared_ptr<const TMXMapInfo> map, size_t index) {
  return createAndInit<TMXLayer>(std::move(map), index);
}

bool TMXLayer::init(std::shared_ptr<const TMXMapInfo> map, size_t index) {
  if (!Node::init() || !map || index >= map->layers.size()) return false;
  map_ = std::move(map);
  info_ = &map_->layers[index];
  setName(info_->name);
  setVisible(info_->visible);
  setContentSize(Size(float(info_->width) * map_->tileSize.width, float(info_->height) * map_->tileSize.height));
  setPosition(info_->offset.x, -info_->offset.y);
  return true;
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoord, uint32_t* flags) const {
  // NaN and far-away coordinates fail these tests and read as outside.
  if (!(tileCoord.x >= 0 && tileCoord.y >= 0 && tileCoord.x < float(info_->width) &&
        tileCoord.y < float(info_->height))) {
    if (flags) *flags = 0;
    return 0;
  }
  return info_->gidAt(int(tileCoord.x), int(tileCoord.y), flags);
}

Size TMXLayer::getLayerSize() const { return Size(float(info_->width), float(info_->height)); }
Size TMXLayer::getMapTileSize() const { return map_->tileSize; }
const std::string& TMXLayer::getLayerName() const { return info_->name; }
const ValueMap& TMXLayer::getProperties() const { return info_->properties; }
const Value& TMXLayer::getProperty(const std::string& name) const { return valueAt(info_->properties, name); }

namespace {

// Two triangles; a tile turned on its side gets four round its centre
// instead: SDL's software renderer draws rectangle-like triangle pairs as
// image copies, which can flip but not transpose, so a transposed quad would
// come out mirrored.
void addQuad(std::vector<Vertex>& v, std::vector<int>& idx, const TMXTileQuad& q, bool transposed) {
  int base = int(v.size());
  for (int k = 0; k < 4; ++k) v.push_back(Vertex{q.pos[k].x, q.pos[k].y, Color4B(), q.uv[k].x, q.uv[k].y});
  if (!transposed) {
    for (int i : {0, 1, 2, 2, 1, 3}) idx.push_back(base + i);
    return;
  }
  Vec2 c = (q.pos[0] + q.pos[3]) * 0.5f, uv = (q.uv[0] + q.uv[3]) * 0.5f;
  v.push_back(Vertex{c.x, c.y, Color4B(), uv.x, uv.y});
  for (int i : {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4}) idx.push_back(base + i);
}

}  // namespace

void TMXLayer::buildBatches() {
  built_ = true;
  std::map<Texture*, size_t> batchOf;
  auto& cache = TextureCache::instance();
  for (int row = 0; row < info_->height; ++row) {
    for (int col = 0; col < info_->width; ++col) {
      uint32_t flags;
      uint32_t gid = info_->gidAt(col, row, &flags);
      const TMXTilesetInfo* ts = map_->tilesetForGid(gid);
      if (!ts) continue;
      uint32_t local = gid - ts->firstGid;
      Texture* tex = nullptr;
      Size image, tileSize;
      Rect source;
      if (!ts->imagePath.empty()) {
        tex = cache.get(ts->imagePath);
        if (!tex) continue;
        // The declared size keeps the atlas layout right even when the image is a placeholder.
        image = ts->imageSize.width > 0 && ts->imageSize.height > 0 ? ts->imageSize
                                                                     : Size(float(tex->width()), float(tex->height()));
        if (!tmxAtlasRect(*ts, local, image, &source)) continue;
        tileSize = ts->tileSize;
      } else {
        auto it = ts->tileImages.find(local);
        if (it == ts->tileImages.end() || !(tex = cache.get(it->second))) continue;
        image = Size(float(tex->width()), float(tex->height()));
        source = Rect(0, 0, image.width, image.height);
        tileSize = image;
      }
      if (image.width <= 0 || image.height <= 0) continue;
      TMXTileQuad q = tmxTileQuad(col, row, info_->height, map_->tileSize, tileSize, ts->tileOffset, source, image, flags);

      auto [it, added] = batchOf.try_emplace(tex, batches_.size());
      if (added) batches_.push_back(Batch{RefPtr<Texture>(tex), {}, {}});
      Batch& b = batches_[it->second];
      addQuad(b.vertices, b.indices, q, flags & kTMXFlippedDiagonally);
    }
  }
}

void TMXLayer::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
                    const Color3B& displayedColor) {
  if (!built_) buildBatches();
  const uint8_t alpha = uint8_t(std::lround(float(displayedOpacity) * info_->opacity));
  const Color4B c(displayedColor, alpha);  // straight colour; the renderer maps the blend
  for (const Batch& b : batches_) {
    frame_ = b.vertices;
    for (Vertex& v : frame_) {
      Vec2 p = nodeToWorld.apply(Vec2(v.x, v.y));
      v.x = p.x;
      v.y = p.y;
      v.color = c;
    }
    // Whole pixels: neighbouring tiles meet exactly, whatever the screen's scale.
    r.submit(globalZ_, b.texture.get(), frame_.data(), int(frame_.size()), b.indices.data(), int(b.indices.size()),
             BlendFunc::ALPHA_PREMULTIPLIED, VertexColors::STRAIGHT, PixelSnap::WHOLE);
  }
}

}  // namespace eng
