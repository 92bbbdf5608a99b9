#pragma once
// Waiting, repetition and speed.
#include "engine/actions/Action.h"

namespace eng {

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  bool init(float duration) { return initWithDuration(duration); }
  DelayTime* clone() const override { return create(duration_); }
  DelayTime* reverse() const override { return clone(); }
};

// Runs an action `times` times in a row (restarted each time, so a "By"
// action keeps adding). Lasts times × the action's duration; a repeat of an
// instant action runs all of them in one step.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  bool init(FiniteTimeAction* action, unsigned times);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Repeat* clone() const override;
  Repeat* reverse() const override;
  FiniteTimeAction* getInnerAction() const { return inner_.get(); }

 private:
  bool live(uint32_t run) const { return target_ && run == run_; }
  RefPtr<FiniteTimeAction> inner_;
  unsigned times_ = 1;
  unsigned count_ = 0;  // completed runs
  bool innerStarted_ = false;
  uint32_t run_ = 0;
};

// Runs an interval action again and again until stopped; time left over when
// one run ends goes into the next. An instant inner action runs once a frame.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(ActionInterval* action);
  bool init(ActionInterval* action);
  bool isDone() const override { return false; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void stop() override;
  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  ActionInterval* getInnerAction() const { return inner_.get(); }

 private:
  bool live(uint32_t run) const { return target_ && run == run_; }
  RefPtr<ActionInterval> inner_;
  double time_ = 0;  // into the current run
  bool firstStep_ = true;
  uint32_t run_ = 0;
};

// Steps another action with dt × speed.
class Speed : public Action {
 public:
  static Speed* create(Action* action, float speed);
  bool init(Action* action, float speed);
  bool isDone() const override { return inner_->isDone(); }
  void startWithTarget(Node* target) override;
  void step(float dt) override { inner_->step(dt * speed_); }
  void stop() override;
  Speed* clone() const override;
  Speed* reverse() const override;
  float getSpeed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }
  Action* getInnerAction() const { return inner_.get(); }

 private:
  RefPtr<Action> inner_;
  float speed_ = 1;
};

}  // namespace eng
