#pragma once
// Position actions. They are stackable: each step adds the movement made since
// the previous step to wherever the node is now, so movement from elsewhere
// (physics, a platform, another action) in between is kept. The "To" forms are
// the "By" forms with the delta taken from the position at start.
#include "engine/actions/CapturingAction.h"
#include "engine/core/Math.h"

namespace eng {

// Shared bookkeeping: the path at t plus the outside drift collected so far.
class PositionAction : public CapturingAction {
 protected:
  void begin() override;
  void apply(float t) override;
  // Offset from the start position at progress t.
  virtual Vec2 offsetAt(float t) const = 0;
  // For the "To" forms: the path's end, hit exactly at t = 1.
  void setAbsoluteEnd(const Vec2& end) { hasEnd_ = true; end_ = end; }
  Vec2 start_;     // position at start
  Vec2 drift_;     // movement from elsewhere since start
  Vec2 previous_;  // where this action left the node last step
  Vec2 end_;
  bool hasEnd_ = false;
};

class MoveBy : public PositionAction {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  bool init(float duration, const Vec2& delta);
  MoveBy* clone() const override;
  MoveBy* reverse() const override;

 protected:
  Vec2 offsetAt(float t) const override { return delta_ * t; }
  Vec2 delta_;
};

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  bool init(float duration, const Vec2& position);
  MoveTo* clone() const override;
  MoveTo* reverse() const override { return nullptr; }

 protected:
  void begin() override;
};

// Hops along a straight line: `jumps` parabolic arcs of the given height.
class JumpBy : public PositionAction {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps = 1);
  bool init(float duration, const Vec2& delta, float height, int jumps);
  JumpBy* clone() const override;
  JumpBy* reverse() const override;

 protected:
  Vec2 offsetAt(float t) const override;
  Vec2 delta_;
  float height_ = 0;
  int jumps_ = 1;
};

class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps = 1);
  bool init(float duration, const Vec2& position, float height, int jumps);
  JumpTo* clone() const override;
  JumpTo* reverse() const override { return nullptr; }

 protected:
  void begin() override;
};

// Cubic Bezier from the start through two control points to the end.
struct BezierConfig {
  Vec2 controlPoint1;
  Vec2 controlPoint2;
  Vec2 endPosition;
};

// Control points and end relative to the start position.
class BezierBy : public PositionAction {
 public:
  static BezierBy* create(float duration, const BezierConfig& c);
  bool init(float duration, const BezierConfig& c);
  BezierBy* clone() const override;
  BezierBy* reverse() const override;

 protected:
  Vec2 offsetAt(float t) const override;
  BezierConfig config_;  // relative to the start
};

// Control points and end in the parent's space.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& c);
  bool init(float duration, const BezierConfig& c);
  BezierTo* clone() const override;
  BezierTo* reverse() const override { return nullptr; }

 protected:
  void begin() override;

 private:
  BezierConfig absolute_;
};

}  // namespace eng
