/*
 * Picks a look on each draw from the enabled and highlighted state, then draws the title over it.
 * The looks and the title are held as references and drawn through drawLook rather than added as
 * children, so the button must centre the title itself whenever its size changes. The size follows
 * the normal look until setContentSize is called.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Look.h"
#include "engine/ui/Text.h"

namespace eng::ui {

namespace {
// Out of 255, so about 71 percent: a channel of 255 becomes 180, and 100 becomes 70.
constexpr uint8_t kPressedShade = 180;
}

Button* Button::create() { return createAndInit<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  Button* b = create();
  if (b) b->loadTextures(normal, pressed, disabled);
  return b;
}

bool Button::init() {
  if (!Widget::init()) return false;
  setTouchEnabled(true);
  return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  setNormalLook(makeImageLook(normal));
  pressed_ = makeImageLook(pressed);
  disabled_ = makeImageLook(disabled);
}

void Button::setNormalLook(Node* look) {
  normal_ = look;
  // Calls the base version on purpose: the override would set sizeSet_, and later looks could no
  // longer change the size.
  if (look && !sizeSet_) Widget::setContentSize(look->getContentSize());
  if (title_) title_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
}

void Button::setContentSize(const Size& s) {
  sizeSet_ = true;
  Widget::setContentSize(s);
  if (title_) title_->setPosition(s.width / 2, s.height / 2);
}

// The title is made on first use, so any title setter creates it, while getTitleText only looks
// and gives "" without one.
Text* Button::title() {
  if (!title_) {
    title_ = Text::create("", 24);
    title_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
  }
  return title_.get();
}

void Button::setTitleText(const std::string& utf8) { title()->setString(utf8); }
std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }
void Button::setTitleFontSize(float size) { title()->setFontSize(size); }
void Button::setTitleColor(const Color3B& c) { title()->setTextColor(Color4B(c)); }

void Button::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity, const Color3B& color) {
  Node* look = normal_.get();
  Color3B c = color;
  // Being disabled comes first, but only with a look for it; otherwise the button falls through to
  // the highlight test.
  if (!isEnabled() && disabled_) {
    look = disabled_.get();
  } else if (isHighlighted()) {
    if (pressed_) look = pressed_.get();
    else c = Color3B(uint8_t(c.r * kPressedShade / 255), uint8_t(c.g * kPressedShade / 255), uint8_t(c.b * kPressedShade / 255));
  }
  drawLook(look, r, nodeToWorld, opacity, c);
  // Uses the incoming colour, not c, so the title keeps its brightness while the look is darkened.
  if (title_) drawLook(title_.get(), r, nodeToWorld, opacity, color);
}

}  // namespace eng::ui
