/*
 * Draws a background with a mark over it while selected, and flips that state on a click. Clicks
 * reach onClicked from the widget base, so touch must be enabled in init.
 */
#include "engine/ui/CheckBox.h"

#include "engine/ui/Look.h"

namespace eng::ui {

CheckBox* CheckBox::create() { return createAndInit<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& cross) {
  CheckBox* c = create();
  if (!c) return nullptr;
  c->setBackgroundLook(makeImageLook(background));
  c->setCrossLook(makeImageLook(cross));
  return c;
}

bool CheckBox::init() {
  if (!Widget::init()) return false;
  setTouchEnabled(true);
  return true;
}

void CheckBox::setBackgroundLook(Node* look) {
  background_ = look;
  // Only a box without a size takes the look's size, so later backgrounds don't resize it.
  if (look && contentSize_ == Size()) setContentSize(look->getContentSize());
}

void CheckBox::onClicked() {
  // The state changes before the listener runs, so isSelected() already agrees with the event.
  selected_ = !selected_;
  if (selection_) {
    // Calls a copy, so a listener may replace or clear itself without destroying the function
    // being run.
    auto cb = selection_;
    cb(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
  }
}

void CheckBox::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity, const Color3B& color) {
  drawLook(background_.get(), r, nodeToWorld, opacity, color);
  if (selected_) drawLook(cross_.get(), r, nodeToWorld, opacity, color);
}

}  // namespace eng::ui
