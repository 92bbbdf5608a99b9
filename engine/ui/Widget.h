#pragma once
// The base of the UI widgets. A touch-enabled widget owns a one-by-one touch
// listener with swallowing, so it claims the touches that begin on it before
// any all-at-once listener (the battle's) sees them.
//
// A touch counts when the widget and all its ancestors are visible and the
// widget is enabled and touch-enabled, and the point lies in its rectangle
// (0,0)-(content size) in its own space, whatever its world transform.
// BEGAN, MOVED and ENDED go to the touch-event listener; a touch that ends
// off the widget is CANCELED instead of ENDED and gives no click.
//
// A plain Widget draws nothing and is still hit-testable (tap-anywhere areas).
#include <functional>

#include "engine/director/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace eng::ui {

class Widget : public Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Ref* sender)>;

  static Widget* create();
  bool init() override;
  ~Widget() override;

  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  void setTouchEnabled(bool e);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setSwallowTouches(bool s);
  bool isSwallowTouches() const { return swallow_; }
  // Pressed: a claimed touch is down and currently over the widget.
  bool isHighlighted() const { return highlighted_; }

  // World point inside the widget's rectangle.
  virtual bool hitTest(const Vec2& worldPoint) const;

  // Where the current (or last) claimed touch began, last moved and ended, in world space.
  const Vec2& getTouchBeganPosition() const { return touchBegan_; }
  const Vec2& getTouchMovePosition() const { return touchMoved_; }
  const Vec2& getTouchEndPosition() const { return touchEnded_; }

  void addTouchEventListener(TouchEventCallback cb) { touchListener_ = std::move(cb); }
  void addClickEventListener(ClickCallback cb) { clickListener_ = std::move(cb); }

  void onEnter() override;

 protected:
  // Subclass hooks. The widget is kept alive while they run.
  virtual void onPressStateChanged() {}
  virtual void onClicked() {}
  // Draws a look node (not a child) over the widget's box, tinted and faded like the widget.
  void drawLook(Node* look, Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity, const Color3B& color);

 private:
  bool touchBegan(Touch* t);
  void touchMoved(Touch* t);
  void touchEnded(Touch* t, bool cancelled);
  bool ancestorsVisible() const;
  void registerListener();
  void setHighlighted(bool h);
  void emit(TouchEventType type);

  bool enabled_ = true;
  bool touchEnabled_ = false;
  bool swallow_ = true;
  bool highlighted_ = false;
  Vec2 touchBegan_, touchMoved_, touchEnded_;
  RefPtr<EventListenerTouchOneByOne> listener_;
  TouchEventCallback touchListener_;
  ClickCallback clickListener_;
};

}  // namespace eng::ui
