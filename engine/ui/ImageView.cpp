/*
 * Draws a single look node in the widget's box. A file path is turned into a look, the look gives
 * the widget its size until one is set from outside, and each draw hands the look the widget's own
 * transform, opacity and colour.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/Look.h"

namespace eng::ui {

ImageView* ImageView::create() { return createAndInit<ImageView>(); }

ImageView* ImageView::create(const std::string& image) {
  ImageView* v = create();
  if (v) v->loadTexture(image);
  return v;
}

void ImageView::loadTexture(const std::string& image) { setLook(makeImageLook(image)); }

void ImageView::setLook(Node* look) {
  look_ = look;
  // The qualified call skips this class's override, which would set sizeSet_ and stop later looks
  // from resizing the widget.
  if (look && !sizeSet_) Widget::setContentSize(look->getContentSize());
}

void ImageView::setContentSize(const Size& s) {
  sizeSet_ = true;
  Widget::setContentSize(s);
}

void ImageView::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity, const Color3B& color) {
  drawLook(look_.get(), r, nodeToWorld, opacity, color);
}

}  // namespace eng::ui
