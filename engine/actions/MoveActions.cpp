/*
 * Moves nodes along straight, hopping or Bezier paths while keeping movement that comes from
 * elsewhere. PositionAction owns the stepping: begin records the start, and each apply measures
 * outside drift, asks the subclass's offsetAt for the path offset, and writes the sum. The
 * absolute forms store their end in init and turn it into a relative path in begin, once the start
 * is known. Their clones are therefore made from the absolute values, not from the derived ones.
 */
#include "engine/actions/MoveActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
Vec2 storedPosition(const Node* n) { return {n->getPositionX(), n->getPositionY()}; }
}  // namespace

// ------------------------------------------------------------ PositionAction

void PositionAction::begin() {
  // With both equal, the first apply sees drift only if something moved the node after begin.
  start_ = previous_ = storedPosition(target_);
  drift_ = Vec2();
}

void PositionAction::apply(float t) {
  // Whatever moved the node since our last step moves our path too.
  drift_ += storedPosition(target_) - previous_;
  // Uses the stored end itself, since start plus (end minus start) can miss it by a rounding
  // error. Drift is still added, so a pushed node finishes at end_ + drift_.
  const Vec2 path = hasEnd_ && t >= 1.f ? end_ : start_ + offsetAt(t);
  // Must include the drift, or the same push would be counted again next step. Moving 100 from 0,
  // t = 0.5 leaves the node at 50; pushed to 60, it has drift 10, and t = 0.6 puts it at 60 + 10 =
  // 70.
  previous_ = path + drift_;
  target_->setPosition(previous_);
}

// -------------------------------------------------------------------- MoveBy

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAndInit<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
  delta_ = delta;
  return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

// -------------------------------------------------------------------- MoveTo

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAndInit<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
  setAbsoluteEnd(position);
  // The zero delta is a placeholder until begin can work out the real one.
  return MoveBy::init(duration, Vec2());
}

void MoveTo::begin() {
  // The base call comes first because it sets start_, which the next line needs. Computing the
  // delta on each start lets the action run again from a new place.
  MoveBy::begin();
  delta_ = end_ - start_;
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// -------------------------------------------------------------------- JumpBy

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
  return createAndInit<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
  delta_ = delta;
  height_ = height;
  // At least one hop, so counts of 0 or below act as 1.
  jumps_ = jumps < 1 ? 1 : jumps;
  return initWithDuration(duration);
}

Vec2 JumpBy::offsetAt(float t) const {
  // Each hop is a parabola 4h·f·(1−f) over its fraction f; f is 0 at t = 1.
  const float f = t >= 1.f ? 0.f : std::fmod(t * float(jumps_), 1.f);
  // The height term peaks at f = 0.5, where 4 × 0.5 × 0.5 = 1. With 2 jumps that is at t = 0.25
  // and t = 0.75.
  return {delta_.x * t, delta_.y * t + height_ * 4.f * f * (1.f - f)};
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the travel is negated; the height keeps its sign, so the way back hops to the same side.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

// -------------------------------------------------------------------- JumpTo

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
  return createAndInit<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
  setAbsoluteEnd(position);
  return JumpBy::init(duration, Vec2(), height, jumps);
}

void JumpTo::begin() {
  JumpBy::begin();
  delta_ = end_ - start_;
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

// ------------------------------------------------------------------ BezierBy

BezierBy* BezierBy::create(float duration, const BezierConfig& c) { return createAndInit<BezierBy>(duration, c); }

bool BezierBy::init(float duration, const BezierConfig& c) {
  config_ = c;
  return initWithDuration(duration);
}

Vec2 BezierBy::offsetAt(float t) const {
  const float u = 1.f - t;
  // The start point is the origin, so its term vanishes.
  return config_.controlPoint1 * (3.f * u * u * t) + config_.controlPoint2 * (3.f * u * t * t) +
         config_.endPosition * (t * t * t);
}

BezierBy* BezierBy::clone() const { return create(duration_, config_); }

BezierBy* BezierBy::reverse() const {
  // The same curve walked backwards, relative to its end.
  const Vec2 e = config_.endPosition;
  // The control points swap places and are measured from the old end. On one axis, points 1 and 4
  // with end 10 become -6, -9 and -10; started at 10, the curve passes through controls 4 and 1
  // and ends at 0.
  return create(duration_, {config_.controlPoint2 - e, config_.controlPoint1 - e, -e});
}

// ------------------------------------------------------------------ BezierTo

BezierTo* BezierTo::create(float duration, const BezierConfig& c) { return createAndInit<BezierTo>(duration, c); }

bool BezierTo::init(float duration, const BezierConfig& c) {
  // Kept apart from config_, which begin overwrites with offsets. Without this copy a second start
  // would subtract the start position twice, and a clone would get relative points.
  absolute_ = c;
  setAbsoluteEnd(c.endPosition);
  return BezierBy::init(duration, c);
}

void BezierTo::begin() {
  BezierBy::begin();
  config_ = {absolute_.controlPoint1 - start_, absolute_.controlPoint2 - start_, absolute_.endPosition - start_};
}

BezierTo* BezierTo::clone() const { return create(duration_, absolute_); }

}  // namespace eng
