#pragma once
// A panel: a widget of a given size with an optional background (a colour,
// or a look node such as an image or placeholder shapes). It does not clip.
#include "engine/ui/Widget.h"

namespace eng::ui {

class Layout : public Widget {
 public:
  static Layout* create();
  bool init() override;

  void setBackgroundColor(const Color4B& c) { background_ = c; hasBackground_ = true; }
  void clearBackgroundColor() { hasBackground_ = false; }
  void setBackgroundLook(Node* look) { look_ = look; }
  Node* getBackgroundLook() const { return look_.get(); }

  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 private:
  Color4B background_;
  bool hasBackground_ = false;
  RefPtr<Node> look_;
};

}  // namespace eng::ui
