/*
 * Renders a string into a texture and draws that texture as one rectangle. Setters that change the
 * text or its style go through refresh(), which renders again and resets the content size. Colour,
 * opacity and blend are applied in draw(), so changing them costs no new rendering.
 */
#include "engine/graphics/Label.h"

namespace eng {

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
  auto* l = new Label();
  if (!l->initWith(text, fontFile, fontSize)) {
    delete l;
    return nullptr;
  }
  l->autorelease();
  return l;
}

bool Label::initWith(const std::string& text, const std::string& fontFile, float fontSize) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  text_ = text;
  style_.fontFile = fontFile;
  // A size of 0 or less falls back to 24 here, while the later setters keep the size they have.
  style_.size = fontSize > 0 ? fontSize : 24;
  refresh();
  return true;
}

void Label::setString(const std::string& utf8) {
  if (utf8 == text_) return;
  text_ = utf8;
  refresh();
}

void Label::setFontSize(float size) {
  if (size <= 0 || size == style_.size) return;
  style_.size = size;
  refresh();
}

void Label::setFontFile(const std::string& file) {
  if (file == style_.fontFile) return;
  style_.fontFile = file;
  refresh();
}

void Label::setText(const std::string& fontFile, float size, const std::string& utf8) {
  bool changed = false;
  // Each field is compared before it is stored, so a call that changes nothing renders nothing.
  if (fontFile != style_.fontFile) style_.fontFile = fontFile, changed = true;
  if (size > 0 && size != style_.size) style_.size = size, changed = true;
  if (utf8 != text_) text_ = utf8, changed = true;
  if (changed) refresh();
}

void Label::setAlignment(TextAlign a) {
  if (a == style_.align) return;
  style_.align = a;
  refresh();
}

void Label::setMaxLineWidth(float w) {
  // Compared after cutting to whole units, so going from 99.2 to 99.8 renders nothing. A width
  // below 1 becomes 0, which turns wrapping off.
  int px = std::max(0, int(w));
  if (px == style_.wrapWidth) return;
  style_.wrapWidth = px;
  refresh();
}

void Label::refresh() {
  texture_ = renderText(text_, style_);
  // Without a texture the size is empty and draw() skips the label.
  setContentSize(texture_ ? texture_->size() : Size());
}

void Label::draw(Renderer& r, const AffineTransform& m, uint8_t opacity, const Color3B& color) {
  if (!texture_ || opacity == 0 || textColor_.a == 0) return;
  const float w = float(texture_->width()), h = float(texture_->height());
  // Text red 200 under a node red of 128 gives 200 * 128 / 255 = 100. Opacity scales alpha alone.
  const Color4B c(uint8_t(textColor_.r * color.r / 255), uint8_t(textColor_.g * color.g / 255),
                  uint8_t(textColor_.b * color.b / 255), uint8_t(textColor_.a * opacity / 255));
  const Vec2 p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
  // Corners are already in world space. Those at y 0 take v 1 and those at y h take v 0.
  Vertex v[4] = {{p[0].x, p[0].y, c, 0, 1}, {p[1].x, p[1].y, c, 1, 1}, {p[2].x, p[2].y, c, 1, 0}, {p[3].x, p[3].y, c, 0, 0}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.submit(globalZ_, texture_.get(), v, 4, idx, 6, blend_);
}

}  // namespace eng
