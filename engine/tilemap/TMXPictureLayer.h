#pragma once
// What a map shows besides its tile layers: an image layer, or the tile
// objects of an object group, drawn at the place the file gives them among
// the layers. The game's levels have neither; map viewers need both.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

struct TMXMapInfo;

class TMXPictureLayer : public Node {
 public:
  // The image layer `index` of the map.
  static TMXPictureLayer* createImageLayer(std::shared_ptr<const TMXMapInfo> map, size_t index);
  // The tile objects of object group `index`; null when it has none.
  static TMXPictureLayer* createTileObjects(std::shared_ptr<const TMXMapInfo> map, size_t index);

  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 private:
  struct Batch {
    RefPtr<Texture> texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
  };
  Batch& batchFor(Texture* t);

  std::shared_ptr<const TMXMapInfo> map_;
  std::vector<Batch> batches_;
  float opacity_ = 1.f;
  std::vector<Vertex> frame_;
};

}  // namespace eng
