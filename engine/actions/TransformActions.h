#pragma once
// Rotation and scale actions.
//
// RotateTo interpolates literally from the current angle to the given one,
// without folding the difference into [-180, 180]: rotating to t × 360
// degrees spins t full turns.
#include "engine/actions/CapturingAction.h"

namespace eng {

class RotateTo : public CapturingAction {
 public:
  static RotateTo* create(float duration, float degrees);
  bool init(float duration, float degrees);
  RotateTo* clone() const override;
  RotateTo* reverse() const override { return nullptr; }

 protected:
  void begin() override;
  void apply(float t) override;
  float start_ = 0;
  float end_ = 0;
};

class RotateBy : public CapturingAction {
 public:
  static RotateBy* create(float duration, float degrees);
  bool init(float duration, float degrees);
  RotateBy* clone() const override;
  RotateBy* reverse() const override;

 protected:
  void begin() override;
  void apply(float t) override;

 private:
  float start_ = 0;
  float delta_ = 0;
};

class ScaleTo : public CapturingAction {
 public:
  static ScaleTo* create(float duration, float s);
  static ScaleTo* create(float duration, float sx, float sy);
  bool init(float duration, float sx, float sy);
  ScaleTo* clone() const override;
  ScaleTo* reverse() const override { return nullptr; }

 protected:
  void begin() override;
  void apply(float t) override;
  float argX_ = 1, argY_ = 1;  // as given
  float startX_ = 1, startY_ = 1;
  float endX_ = 1, endY_ = 1;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float s);
  static ScaleBy* create(float duration, float sx, float sy);
  ScaleBy* clone() const override;
  // Null when a factor is 0.
  ScaleBy* reverse() const override;

 protected:
  void begin() override;
};

}  // namespace eng
