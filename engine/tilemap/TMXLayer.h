#pragma once
// A tile layer of a TMXTiledMap. Tile coordinates: column x to the right,
// row y DOWN from the top row. The node's content is the layer's pixel size
// with its origin at the bottom-left.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

struct TMXMapInfo;
struct TMXLayerInfo;

class TMXLayer : public Node {
 public:
  // The layer `index` of a parsed map; the layer keeps the map data alive.
  static TMXLayer* create(std::shared_ptr<const TMXMapInfo> map, size_t index);
  using Node::init;
  bool init(std::shared_ptr<const TMXMapInfo> map, size_t index);

  // GID with the flip bits masked off (they go to `flags` when asked for);
  // 0 for an empty cell and for any coordinate outside the layer.
  uint32_t getTileGIDAt(const Vec2& tileCoord, uint32_t* flags = nullptr) const;
  Size getLayerSize() const;      // tiles
  Size getMapTileSize() const;    // pixels of one cell
  const std::string& getLayerName() const;
  const ValueMap& getProperties() const;
  const Value& getProperty(const std::string& name) const;

  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 private:
  // Tiles that share a texture, in layer space; built on the first draw.
  struct Batch {
    RefPtr<Texture> texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
  };
  void buildBatches();

  std::shared_ptr<const TMXMapInfo> map_;
  const TMXLayerInfo* info_ = nullptr;
  std::vector<Batch> batches_;
  bool built_ = false;
  std::vector<Vertex> frame_;  // this frame's transformed copy of a batch
};

}  // namespace eng
