/*
 * Drives inner actions through repeated runs or at a changed pace, forwarding start, step or
 * update, and stop to them. Repeat maps its own progress to a time and plays every run that this
 * time covers, while RepeatForever accumulates frame time and carries the remainder over. An inner
 * action may stop or restart its wrapper in the middle of a call, so both repeaters remember run_
 * and check live() after calls that could do so. Reversing yields null when the inner action has
 * no reverse.
 */
#include "engine/actions/TimingActions.h"

#include <algorithm>

#include "engine/actions/ActionTime.h"

namespace eng {

DelayTime* DelayTime::create(float duration) { return createAndInit<DelayTime>(duration); }

// -------------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createAndInit<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
  if (!action) return false;
  inner_ = action;
  times_ = times;
  // The product is formed in double and narrowed once. Zero times gives a zero duration, and
  // update then plays nothing.
  return initWithDuration(float(double(action->getDuration()) * times));
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  count_ = 0;
  innerStarted_ = false;
  // A new number makes an update still on the stack from an earlier run see that it is outdated.
  ++run_;
}

void Repeat::update(float t) {
  if (!target_) return;
  const double length = double(inner_->getDuration());
  const double total = length * times_;
  const double now = action_time::timeAt(t, total);
  const double eps = action_time::tolerance(total);
  const uint32_t run = run_;
  // One update may cover several runs. With length 1, 3 times and t = 0.5, now is 1.5: run one
  // gets 1 and is stopped, then run two starts and gets 0.5.
  while (count_ < times_) {
    const double begin = length * count_;
    if (now + eps < begin) return;
    if (!innerStarted_) {
      innerStarted_ = true;
      inner_->startWithTarget(target_);
      if (!live(run)) return;
    }
    // The tolerance lets a run finish when rounding leaves the time just short of its end. A run
    // without length finishes at once, which also avoids dividing by zero.
    const bool finishes = length <= 0 || now + eps >= begin + length;
    inner_->update(finishes ? 1.f : float((now - begin) / length));
    if (!live(run) || !finishes) return;
    // Cleared before the call, so if stopping the inner action leads back into Repeat::stop, it
    // isn't stopped twice.
    innerStarted_ = false;
    inner_->stop();
    if (!live(run)) return;
    ++count_;
  }
}

void Repeat::stop() {
  // Changed before the inner stop, so a surrounding update ends at its next live() check.
  ++run_;
  if (innerStarted_) {
    innerStarted_ = false;
    inner_->stop();
  }
  ActionInterval::stop();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
  FiniteTimeAction* r = inner_->reverse();
  return r ? create(r, times_) : nullptr;
}

// ------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAndInit<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
  if (!action) return false;
  inner_ = action;
  return true;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  ++run_;
  time_ = 0;
  firstStep_ = true;
  inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  if (!target_) return;
  const uint32_t run = run_;
  // The first step's dt is dropped, so the inner action begins at time 0 however long that frame
  // was.
  if (firstStep_)
    firstStep_ = false;
  else
    time_ += dt;
  const double length = double(inner_->getDuration());
  const double eps = action_time::tolerance(length);
  // An instant run finishes at once; at most one of those per frame.
  bool ranInstant = false;
  // With length 1 and time_ at 2.5, two runs finish here and 0.5 is left for the third.
  while (length <= 0 ? !ranInstant : time_ + eps >= length) {
    inner_->update(1.f);
    if (!live(run)) return;
    inner_->stop();
    if (!live(run)) return;
    if (length > 0)
      time_ -= length;
    else
      ranInstant = true;
    // Restarted straight away, so the update below the loop and a later stop() both meet a started
    // action.
    inner_->startWithTarget(target_);
    if (!live(run)) return;
  }
  // A run accepted within the tolerance can leave time_ slightly negative; the max turns that into
  // 0.
  if (length > 0) inner_->update(float(std::max(time_, 0.0) / length));
}

void RepeatForever::stop() {
  ++run_;
  inner_->stop();
  Action::stop();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
  ActionInterval* r = inner_->reverse();
  return r ? create(r) : nullptr;
}

// --------------------------------------------------------------------- Speed

Speed* Speed::create(Action* action, float speed) { return createAndInit<Speed>(action, speed); }

bool Speed::init(Action* action, float speed) {
  if (!action) return false;
  inner_ = action;
  speed_ = speed;
  return true;
}

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void Speed::stop() {
  inner_->stop();
  Action::stop();
}

// The inner action is cloned too, so the copy doesn't share its running state.
Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

Speed* Speed::reverse() const {
  Action* r = inner_->reverse();
  return r ? create(r, speed_) : nullptr;
}

}  // namespace eng
