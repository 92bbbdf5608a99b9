#pragma once
// A line (or lines) of text: UTF-8, Chinese through the CJK font. The content
// size is the size of the rendered text; the anchor defaults to the centre.
// The text colour and the node's colour and opacity both tint it.
#include <string>

#include "engine/render/TextRaster.h"
#include "engine/scene/Node.h"

namespace eng {

class Label : public Node {
 public:
  // `fontFile` empty: the default font (see resolveFontFile).
  static Label* create(const std::string& text = "", const std::string& fontFile = "", float fontSize = 24);
  bool initWith(const std::string& text, const std::string& fontFile, float fontSize);

  void setString(const std::string& utf8);
  const std::string& getString() const { return text_; }
  void setFontSize(float size);
  float getFontSize() const { return style_.size; }
  void setFontFile(const std::string& file);
  const std::string& getFontFile() const { return style_.fontFile; }
  // Font, size and text at once: one rendering instead of one per change
  // (a size of 0 or less keeps the size).
  void setText(const std::string& fontFile, float size, const std::string& utf8);
  void setTextColor(const Color4B& c) { textColor_ = c; }
  const Color4B& getTextColor() const { return textColor_; }
  // How lines line up with each other.
  void setAlignment(TextAlign a);
  TextAlign getAlignment() const { return style_.align; }
  // Wraps lines longer than this (0: only at '\n').
  void setMaxLineWidth(float w);
  void setBlendFunc(const BlendFunc& b) { blend_ = b; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  Texture* getTexture() const { return texture_.get(); }

  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 private:
  void refresh();
  std::string text_;
  TextStyle style_;
  Color4B textColor_{255, 255, 255, 255};
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
  RefPtr<Texture> texture_;
};

}  // namespace eng
