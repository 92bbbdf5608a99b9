/*
 * Animates rotation and scale from values captured when the action begins. The init methods keep
 * the caller's arguments, begin reads the node, and apply writes an interpolated value computed
 * from the start, so rounding doesn't build up over steps. Unlike the position actions, a change
 * made to the same property from elsewhere is overwritten at the next step.
 */
#include "engine/actions/TransformActions.h"

#include "engine/scene/Node.h"

namespace eng {

namespace {
// Returns b itself from t = 1 on, since a + (b - a) can differ from b by a rounding error.
float lerp(float a, float b, float t) { return t >= 1.f ? b : a + (b - a) * t; }
}  // namespace

// ------------------------------------------------------------------ RotateTo

RotateTo* RotateTo::create(float duration, float degrees) { return createAndInit<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
  end_ = degrees;
  return initWithDuration(duration);
}

// Only the X part of the rotation is read as the start angle.
void RotateTo::begin() { start_ = target_->getRotationSkewX(); }

// From 350 to 10 the angle falls through 180 at t = 0.5 instead of crossing 360.
void RotateTo::apply(float t) { target_->setRotation(lerp(start_, end_, t)); }

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

// ------------------------------------------------------------------ RotateBy

RotateBy* RotateBy::create(float duration, float degrees) { return createAndInit<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
  delta_ = degrees;
  return initWithDuration(duration);
}

void RotateBy::begin() { start_ = target_->getRotationSkewX(); }

// There is no cut-off at 1 here: progress beyond it turns the node past the end angle.
void RotateBy::apply(float t) { target_->setRotation(start_ + delta_ * t); }

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

// ------------------------------------------------------------------- ScaleTo

ScaleTo* ScaleTo::create(float duration, float s) { return createAndInit<ScaleTo>(duration, s, s); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return createAndInit<ScaleTo>(duration, sx, sy); }

bool ScaleTo::init(float duration, float sx, float sy) {
  // Stored apart from the end values, because ScaleBy derives a new end at each start while clone
  // and reverse need the numbers as given.
  argX_ = sx;
  argY_ = sy;
  return initWithDuration(duration);
}

void ScaleTo::begin() {
  startX_ = target_->getScaleX();
  startY_ = target_->getScaleY();
  endX_ = argX_;
  endY_ = argY_;
}

void ScaleTo::apply(float t) { target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t)); }

ScaleTo* ScaleTo::clone() const { return create(duration_, argX_, argY_); }

// ------------------------------------------------------------------- ScaleBy

ScaleBy* ScaleBy::create(float duration, float s) { return createAndInit<ScaleBy>(duration, s, s); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return createAndInit<ScaleBy>(duration, sx, sy); }

void ScaleBy::begin() {
  // The base reads the start scale and sets the ends to the bare factors, which the next lines
  // replace. A start of 2 with factor 3 ends at 6.
  ScaleTo::begin();
  endX_ = startX_ * argX_;
  endY_ = startY_ * argY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, argX_, argY_); }

ScaleBy* ScaleBy::reverse() const {
  // A factor of 0 has no inverse. Otherwise the reciprocal undoes the scaling: 6 × 1/3 returns to
  // 2.
  if (argX_ == 0.f || argY_ == 0.f) return nullptr;
  return create(duration_, 1.f / argX_, 1.f / argY_);
}

}  // namespace eng
