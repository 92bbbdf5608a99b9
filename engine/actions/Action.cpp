#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace eng {

namespace {
constexpr double kTimeTolerance = 1e-6;
constexpr float kMinDuration = 1e-6f;
}  // namespace

void Action::startWithTarget(Node* target) {
  originalTarget_ = target_ = target;
}

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float d) {
  duration_ = std::max(d, 0.f);
  elapsed_ = 0;
  firstTick_ = true;
  done_ = false;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
  firstTick_ = true;
  done_ = false;
  ++starts_;
}

void ActionInterval::step(float dt) {
  if (firstTick_) {
    firstTick_ = false;
    elapsed_ = 0;
  } else {
    elapsed_ += dt;
  }
  const double d = std::max(duration_, kMinDuration);
  const bool finished = elapsed_ + kTimeTolerance >= double(duration_);
  const float t = finished ? 1.f : float(std::clamp(elapsed_ / d, 0.0, 1.0));
  const unsigned starts = starts_;
  update(t);
  // A restart from inside update (its own call-back re-ran it) begins afresh.
  if (starts == starts_) done_ = finished;
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float) {
  update(1.f);
  done_ = true;
}

}  // namespace eng
