#pragma once
// An image as a widget (not touch-enabled unless asked): an image file or any
// look node. Its size is the look's size unless set.
#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

class ImageView : public Widget {
 public:
  static ImageView* create();
  static ImageView* create(const std::string& image);
  void loadTexture(const std::string& image);
  void setLook(Node* look);
  Node* getLook() const { return look_.get(); }

  void setContentSize(const Size& s) override;
  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 private:
  RefPtr<Node> look_;
  bool sizeSet_ = false;
};

}  // namespace eng::ui
