/*
 * Shows one layer of a parsed map as a node. init picks the layer's data out of the shared map,
 * and the getters read straight from it. The first draw turns the cells into quads grouped by
 * texture, and each draw then submits a transformed and coloured copy of those groups. The groups
 * are built only once, so later changes to the map data would not show.
 */
#include "engine/tilemap/TMXLayer.h"

#include <cmath>
#include <map>

#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTileGeometry.h"
#include "engine/tilemap/TMXTileImage.h"

namespace eng {

TMXLayer* TMXLayer::create(std::shared_ptr<const TMXMapInfo> map, size_t index) {
  return createAndInit<TMXLayer>(std::move(map), index);
}

bool TMXLayer::init(std::shared_ptr<const TMXMapInfo> map, size_t index) {
  if (!Node::init() || !map || index >= map->layers.size()) return false;
  map_ = std::move(map);
  // Points into the map's own layer list, so it stays valid only because map_ shares ownership of
  // the map.
  info_ = &map_->layers[index];
  setName(info_->name);
  setVisible(info_->visible);
  setContentSize(Size(float(info_->width) * map_->tileSize.width, float(info_->height) * map_->tileSize.height));
  // The map's offset counts downwards and the node's position upwards: an offset of (10, 16)
  // becomes (10, -16).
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
  // The cast drops the fraction, so 2.7 reads column 2. The range test has to come first: -0.5
  // would otherwise be cut to column 0.
  return info_->gidAt(int(tileCoord.x), int(tileCoord.y), flags);
}

Size TMXLayer::getLayerSize() const { return Size(float(info_->width), float(info_->height)); }
Size TMXLayer::getMapTileSize() const { return map_->tileSize; }
const std::string& TMXLayer::getLayerName() const { return info_->name; }
const ValueMap& TMXLayer::getProperties() const { return info_->properties; }
const Value& TMXLayer::getProperty(const std::string& name) const { return valueAt(info_->properties, name); }


void TMXLayer::buildBatches() {
  // Set even if no tile turns up, so an empty layer is not scanned again on every draw.
  built_ = true;
  std::map<Texture*, size_t> batchOf;
  for (int row = 0; row < info_->height; ++row) {
    for (int col = 0; col < info_->width; ++col) {
      uint32_t flags;
      uint32_t gid = info_->gidAt(col, row, &flags);
      TMXTileImage t;
      // Skips empty cells and tiles for which no image is found. The flip bits that gidAt split
      // off are joined to the GID again for the lookup.
      if (!gid || !tmxTileImage(*map_, gid | flags, &t)) continue;
      TMXTileQuad q = tmxTileQuad(col, row, info_->height, map_->tileSize, t.tileSize, t.offset, t.source,
                                  t.imageSize, t.flags);

      // The map holds positions in batches_ rather than pointers, which would dangle when the
      // vector grows. The size passed is the position a new batch is about to take.
      auto [it, added] = batchOf.try_emplace(t.texture, batches_.size());
      if (added) batches_.push_back(Batch{RefPtr<Texture>(t.texture), {}, {}});
      Batch& b = batches_[it->second];
      tmxAppendQuad(b.vertices, b.indices, q);
    }
  }
}

void TMXLayer::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
                    const Color3B& displayedColor) {
  if (!built_) buildBatches();
  const uint8_t alpha = uint8_t(std::lround(float(displayedOpacity) * info_->opacity));
  const Color4B c(displayedColor, alpha);  // straight colour; the renderer maps the blend
  for (const Batch& b : batches_) {
    // Works on a copy so that the batch stays in layer space for the next draw; reusing frame_
    // saves allocating it anew each time.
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
