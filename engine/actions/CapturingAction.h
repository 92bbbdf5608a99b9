#pragma once
#include "engine/actions/Action.h"

namespace eng {

// An interval action that reads its starting values (position, angle, scale,
// opacity, colour, visibility) from the node at its first step rather than at
// runAction, so whatever the caller sets between runAction and the next frame
// (or before a paused node enters) is where the action starts from.
class CapturingAction : public ActionInterval {
 public:
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    begun_ = false;
  }
  void update(float t) final {
    if (!target_) return;
    if (!begun_) {
      begun_ = true;
      begin();
    }
    apply(t);
  }

 protected:
  // Read the starting values from target_.
  virtual void begin() = 0;
  // Set the node for progress t (target_ is set).
  virtual void apply(float t) = 0;
  bool begun_ = false;
};

}  // namespace eng
