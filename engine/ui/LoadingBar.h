#pragma once
// A bar that shows `percent` of its image (or of a plain colour fill). The
// percent is kept exactly as set, clamped to [0, 100] and never rounded: game
// timers read it back as their state. LEFT fills from the left edge, RIGHT
// from the right edge (it shrinks towards the right end).
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class LoadingBar : public Widget {
 public:
  enum class Direction { LEFT, RIGHT };

  static LoadingBar* create();
  static LoadingBar* create(const std::string& image, float percent = 100);
  bool init() override;

  // The image; the content size becomes its size unless a size was set.
  void loadTexture(const std::string& path);
  // Colour of the bar without an image (white by default); alpha is coverage.
  void setFillColor(const Color4B& c) { fill_ = c; }
  const Color4B& getFillColor() const { return fill_; }

  void setPercent(float percent);
  float getPercent() const { return percent_; }
  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }

  void setContentSize(const Size& s) override;
  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 private:
  RefPtr<Texture> texture_;
  Color4B fill_{255, 255, 255, 255};
  float percent_ = 100;
  Direction direction_ = Direction::LEFT;
  bool sizeSet_ = false;
};

}  // namespace eng::ui
