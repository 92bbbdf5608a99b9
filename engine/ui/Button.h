#pragma once
// A push button: a normal look, optional pressed and disabled looks (images
// or any node, e.g. placeholder shapes) and an optional title. Without a
// pressed look the normal look is drawn darker while pressed. Its size is the
// normal look's size unless set.
#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

class Text;

class Button : public Widget {
 public:
  static Button* create();
  static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "");
  bool init() override;

  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
  void setNormalLook(Node* look);
  void setPressedLook(Node* look) { pressed_ = look; }
  void setDisabledLook(Node* look) { disabled_ = look; }
  Node* getNormalLook() const { return normal_.get(); }

  void setTitleText(const std::string& utf8);
  std::string getTitleText() const;
  void setTitleFontSize(float size);
  void setTitleColor(const Color3B& c);

  void setContentSize(const Size& s) override;
  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 private:
  Text* title();
  RefPtr<Node> normal_, pressed_, disabled_;
  RefPtr<Text> title_;
  bool sizeSet_ = false;
};

}  // namespace eng::ui
