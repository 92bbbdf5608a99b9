#pragma once
// A sprite from a studio file: an image, placeholder shapes, or both (shapes
// over the image). Image tracks swap the image.
#include <string>

#include "engine/graphics/Sprite.h"
#include "engine/studio/StudioDoc.h"

namespace eng {

class StudioSprite : public Sprite {
 public:
  static StudioSprite* create(const LookDesc& look, const Size& size);
  void setImage(const std::string& path);
  const std::string& getImage() const { return image_; }

  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 private:
  std::string image_;
  RefPtr<Node> shapes_;  // drawn over the image, not a child
};

}  // namespace eng
