#pragma once
// A text widget: a UTF-8 string (Chinese included) in a font size and a text
// colour. Its size follows the text. Opacity and colour fade and tint it like
// any node.
#include <string>

#include "engine/graphics/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Text : public Widget {
 public:
  static Text* create();
  static Text* create(const std::string& utf8, float fontSize, const std::string& fontFile = "");
  bool init() override;

  void setString(const std::string& utf8);
  const std::string& getString() const { return text_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  void setFontName(const std::string& fontFile);
  const std::string& getFontName() const { return font_; }
  // Colour and alpha of the glyphs (the node colour and opacity apply on top).
  void setTextColor(const Color4B& c);
  const Color4B& getTextColor() const { return textColor_; }

  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 private:
  void refresh();
  std::string text_, font_;
  float fontSize_ = 24;
  Color4B textColor_{255, 255, 255, 255};
  RefPtr<Label> label_;  // drawn as a look, not a child
};

}  // namespace eng::ui
