#pragma once
// A timed action that walks a node once around its rest position per eight
// frames: one step per frame, whatever the frame time. The duration only
// decides for how many frames it runs.
#include "engine/actions/Action.h"

class ScreenShake : public eng::ActionInterval {
 public:
  static ScreenShake* create(float duration, float strengthX, float strengthY);
  static ScreenShake* create(float duration, float strength) { return create(duration, strength, strength); }

  // The rest position; call before the action starts.
  void setInitPos(float x, float y);
  void startWithTarget(eng::Node* target) override;
  void update(float t) override;
  void stop() override;
  ScreenShake* clone() const override;
  ScreenShake* reverse() const override;

  // Offsets of the current step; advances the step (after 7 comes 0).
  void getShakeFrameOffset(float& x, float& y);

 private:
  bool initWithDuration(float duration, float strengthX, float strengthY);

  float m_fInitX = 0, m_fInitY = 0;
  float m_fOffsetX[8] = {};
  float m_fOffsetY[8] = {};
  int m_iStep = 0;
  bool m_bIsSetInitPos = false;
  float m_fStrengthX = 0, m_fStrengthY = 0;
};
