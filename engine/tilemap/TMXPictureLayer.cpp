/*
 * Builds nodes for the parts of a map that are not tile layers: a single image, or the tile
 * objects of a group. The factory functions work out the quads once in node space and gather them
 * by texture. Drawing then transforms a copy of them and submits one batch per texture. The node
 * shares ownership of the map.
 */
#include "engine/tilemap/TMXPictureLayer.h"

#include <cmath>

#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTileImage.h"

namespace eng {

// The reference is good only until the next call, because adding a batch may move the vector's
// elements.
TMXPictureLayer::Batch& TMXPictureLayer::batchFor(Texture* t) {
  for (Batch& b : batches_)
    if (b.texture.get() == t) return b;
  batches_.push_back(Batch{RefPtr<Texture>(t), {}, {}});
  return batches_.back();
}

TMXPictureLayer* TMXPictureLayer::createImageLayer(std::shared_ptr<const TMXMapInfo> map, size_t index) {
  if (!map || index >= map->imageLayers.size()) return nullptr;
  const TMXImageLayerInfo& info = map->imageLayers[index];
  auto* n = createAndInit<TMXPictureLayer>();
  n->map_ = map;
  n->setName(info.name);
  n->setVisible(info.visible);
  n->opacity_ = info.opacity;
  n->setContentSize(Size(map->pixelWidth(), map->pixelHeight()));
  // The file's offset points down and node space points up, hence the sign. Tile object nodes set
  // no position, as their objects already include the group's offset.
  n->setPosition(info.offset.x, -info.offset.y);
  if (info.imagePath.empty()) return n;
  Texture* t = TextureCache::instance().get(info.imagePath, info.transparentColor);
  // On a map 320 high, an image 100 high spans y 220 to 320. The texture's v runs from 0 at the
  // top to 1 at the bottom.
  const float w = float(t->width()), h = float(t->height()), top = map->pixelHeight();
  // The image's top-left corner on the map's top-left corner.
  TMXTileQuad q{{Vec2(0, top - h), Vec2(w, top - h), Vec2(0, top), Vec2(w, top)},
                {Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 0)}};
  Batch& b = n->batchFor(t);
  tmxAppendQuad(b.vertices, b.indices, q);
  return n;
}

TMXPictureLayer* TMXPictureLayer::createTileObjects(std::shared_ptr<const TMXMapInfo> map, size_t index) {
  if (!map || index >= map->objectGroups.size() || map->objectGroups[index].tiles.empty()) return nullptr;
  const TMXObjectGroupInfo& g = map->objectGroups[index];
  auto* n = createAndInit<TMXPictureLayer>();
  n->map_ = map;
  n->setName(g.name);
  n->setVisible(g.visible);
  n->opacity_ = g.opacity;
  n->setContentSize(Size(map->pixelWidth(), map->pixelHeight()));
  for (const TMXTileObject& o : g.tiles) {
    TMXTileImage t;
    // Hidden objects and GIDs that yield no tile image add no quad.
    if (!o.visible || !tmxTileImage(*map, o.gid, &t)) continue;
    const Size size = o.size.width > 0 && o.size.height > 0 ? o.size : t.tileSize;
    // The tile stretched over the object's rectangle, then turned round its
    // bottom-left corner (clockwise on screen) and put in place.
    TMXTileQuad q = tmxTileQuad(0, 0, 1, size, size, t.offset, t.source, t.imageSize, t.flags);
    // With y up, a positive angle turns anticlockwise, so the file's clockwise angle is negated.
    // At 90 degrees c is 0 and s is -1, and a corner at (0, 10) moves to (10, 0).
    const float a = -degToRad(o.rotation), c = std::cos(a), s = std::sin(a);
    for (Vec2& p : q.pos) p = o.bottomLeft + Vec2(p.x * c - p.y * s, p.x * s + p.y * c);
    Batch& b = n->batchFor(t.texture);
    tmxAppendQuad(b.vertices, b.indices, q);
  }
  return n;
}

void TMXPictureLayer::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
                           const Color3B& displayedColor) {
  // The file's opacity scales the displayed one: 255 at 0.5 is 127.5, rounded to 128.
  const Color4B colour(displayedColor, uint8_t(std::lround(float(displayedOpacity) * opacity_)));
  for (const Batch& b : batches_) {
    // Works on a copy, since transforming the stored vertices would pile up from frame to frame.
    // The buffer is reused for the next batch, so submit has to be done with the vertices when it
    // returns.
    frame_ = b.vertices;
    for (Vertex& v : frame_) {
      const Vec2 p = nodeToWorld.apply(Vec2(v.x, v.y));
      v.x = p.x;
      v.y = p.y;
      v.color = colour;
    }
    r.submit(globalZ_, b.texture.get(), frame_.data(), int(frame_.size()), b.indices.data(), int(b.indices.size()));
  }
}

}  // namespace eng
