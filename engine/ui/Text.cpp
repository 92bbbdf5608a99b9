/*
 * Wraps a label that init builds and draw shows as a look. String, font and size are stored here,
 * and their setters go through refresh, which passes all three to the label and then takes its new
 * size. The text colour goes straight to the label.
 */
#include "engine/ui/Text.h"

namespace eng::ui {

Text* Text::create() { return createAndInit<Text>(); }

Text* Text::create(const std::string& utf8, float fontSize, const std::string& fontFile) {
  Text* t = create();
  if (!t) return nullptr;
  // Set directly, so that setString below does a single refresh with all three values in place.
  t->font_ = fontFile;
  t->fontSize_ = fontSize;
  t->setString(utf8);
  return t;
}

bool Text::init() {
  if (!Widget::init()) return false;
  label_ = Label::create();
  label_->setAnchorPoint(Vec2());
  return true;
}

void Text::setString(const std::string& utf8) {
  text_ = utf8;
  refresh();
}

void Text::setFontSize(float size) {
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(size > 0)) return;
  fontSize_ = size;
  refresh();
}

void Text::setFontName(const std::string& fontFile) {
  font_ = fontFile;
  refresh();
}

void Text::setTextColor(const Color4B& c) {
  textColor_ = c;
  label_->setTextColor(c);
}

void Text::refresh() {
  label_->setText(font_, fontSize_, text_);
  setContentSize(label_->getContentSize());
}

void Text::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity, const Color3B& color) {
  drawLook(label_.get(), r, nodeToWorld, opacity, color);
}

}  // namespace eng::ui
