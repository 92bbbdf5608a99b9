/*
 * Turns raw touches into a pressed state, touch events and clicks. The listener built in init
 * forwards to touchBegan, touchMoved and touchEnded, and is registered while touch is enabled,
 * again on entering if needed. The pressed state is updated before the matching event goes out. A
 * release inside runs onClicked, then ENDED, then the click callback; any other end gives
 * CANCELED.
 */
#include "engine/ui/Widget.h"

#include "engine/director/Director.h"

namespace eng::ui {

Widget* Widget::create() { return createAndInit<Widget>(); }

bool Widget::init() {
  if (!Node::init()) return false;
  anchor_ = {0.5f, 0.5f};
  markTransformDirty();
  cascadeOpacity_ = true;
  cascadeColor_ = true;
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(swallow_);
  listener_->onTouchBegan = [this](Touch* t) { return touchBegan(t); };
  listener_->onTouchMoved = [this](Touch* t) { touchMoved(t); };
  listener_->onTouchEnded = [this](Touch* t) { touchEnded(t, false); };
  listener_->onTouchCancelled = [this](Touch* t) { touchEnded(t, true); };
  return true;
}

Widget::~Widget() {
  if (listener_) {
    // Director::current() can be null, in which case there is no dispatcher to remove the listener
    // from.
    if (Director* d = Director::current()) d->getEventDispatcher().removeEventListener(listener_.get());
    // The callbacks capture a raw this, and the reference-counted listener can outlive the widget,
    // so they are emptied here.
    listener_->onTouchBegan = nullptr;
    listener_->onTouchMoved = nullptr;
    listener_->onTouchEnded = nullptr;
    listener_->onTouchCancelled = nullptr;
  }
}

void Widget::registerListener() {
  // Both setTouchEnabled and onEnter come here; the isRegistered check keeps the listener from
  // being added twice.
  if (touchEnabled_ && listener_ && !listener_->isRegistered())
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::setTouchEnabled(bool e) {
  if (e == touchEnabled_) return;
  touchEnabled_ = e;
  if (e) registerListener();
  else if (listener_ && listener_->isRegistered()) Director::instance().getEventDispatcher().removeEventListener(listener_.get());
  if (!e) setHighlighted(false);
}

void Widget::setSwallowTouches(bool s) {
  swallow_ = s;
  if (listener_) listener_->setSwallowTouches(s);
}

void Widget::onEnter() {
  Node::onEnter();
  registerListener();  // cleanup drops listeners; a widget added again gets its own back
}

bool Widget::hitTest(const Vec2& worldPoint) const {
  const Vec2 p = convertToNodeSpace(worldPoint);
  return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

bool Widget::ancestorsVisible() const {
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

void Widget::setHighlighted(bool h) {
  if (h == highlighted_) return;
  highlighted_ = h;
  onPressStateChanged();
}

void Widget::emit(TouchEventType type) {
  if (touchListener_) {
    auto cb = touchListener_;  // the listener may replace itself
    cb(this, type);
  }
}

bool Widget::touchBegan(Touch* t) {
  // Returning false leaves the touch unclaimed, with no state changed and no event sent.
  if (!enabled_ || !touchEnabled_ || !isRunning() || !ancestorsVisible() || !hitTest(t->getLocation())) return false;
  RefPtr<Widget> keep(this);
  touchBegan_ = touchMoved_ = t->getLocation();
  setHighlighted(true);
  emit(TouchEventType::BEGAN);
  return true;
}

void Widget::touchMoved(Touch* t) {
  RefPtr<Widget> keep(this);
  touchMoved_ = t->getLocation();
  // Sliding off the widget clears the pressed state and sliding back restores it, while MOVED is
  // sent either way.
  setHighlighted(hitTest(t->getLocation()));
  emit(TouchEventType::MOVED);
}

void Widget::touchEnded(Touch* t, bool cancelled) {
  // Any callback below may drop the last outside reference, yet members are still read after it.
  RefPtr<Widget> keep(this);
  touchEnded_ = t->getLocation();
  // This must be worked out before setHighlighted(false) clears highlighted_. A click needs both a
  // pressed state at the last update and a release point inside.
  const bool inside = !cancelled && highlighted_ && hitTest(t->getLocation());
  setHighlighted(false);
  if (!inside) {
    emit(TouchEventType::CANCELED);
    return;
  }
  onClicked();
  emit(TouchEventType::ENDED);
  // touchEnabled_ is read again because onClicked or the ENDED listener may have switched touch
  // off, which then suppresses the click.
  if (clickListener_ && touchEnabled_) {
    auto cb = clickListener_;
    cb(this);
  }
}

void Widget::drawLook(Node* look, Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity, const Color3B& color) {
  if (!look) return;
  VisitState s;
  s.parentToWorld = nodeToWorld;
  s.parentOpacity = opacity;
  s.parentColor = color;
  // The look isn't a child, so it is given the widget's global z before each visit to be ordered
  // with it.
  look->setGlobalZOrder(globalZ_);
  look->visit(r, s);
}

}  // namespace eng::ui
