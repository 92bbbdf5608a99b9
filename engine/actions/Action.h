#pragma once
// Actions: objects that change a node over time. An action is run on one
// node (its target) by the action manager; the manager keeps both alive while
// it steps them, so an action may stop itself, stop others or remove its own
// node.
//
// Interval actions: the first step comes in the frame after runAction, at
// t = 0; afterwards t = elapsed / duration, and the action is done once
// elapsed >= duration (update(1) is always delivered exactly once).
#include <cstddef>

#include "engine/core/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  // Actions are made and dropped many times a frame: the memory of one that
  // is gone is kept, per size, for the next action of that size (per
  // thread). The sanitizer build takes every action from the heap, so that
  // it still sees a use after free.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  virtual Action* clone() const = 0;
  virtual Action* reverse() const { return nullptr; }
  virtual bool isDone() const { return true; }
  virtual void startWithTarget(Node* target);
  virtual void stop();
  // dt: seconds since the last step.
  virtual void step(float dt) {}
  // t: progress in [0, 1].
  virtual void update(float t) {}

  Node* getTarget() const { return target_; }
  Node* getOriginalTarget() const { return originalTarget_; }
  void setTarget(Node* t) { target_ = t; }
  int getTag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

 protected:
  Action() = default;
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  int tag_ = INVALID_TAG;
};

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float d) { duration_ = d; }
  FiniteTimeAction* clone() const override = 0;
  FiniteTimeAction* reverse() const override { return nullptr; }

 protected:
  float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
 public:
  bool initWithDuration(float d);
  bool isDone() const override { return done_; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  float getElapsed() const { return float(elapsed_); }
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override { return nullptr; }

 protected:
  // Accumulated in double and compared with a small tolerance, so that thirty
  // 1/60 s steps finish a 0.5 s action exactly.
  double elapsed_ = 0;
  bool firstTick_ = true;
  bool done_ = false;
  unsigned starts_ = 0;
};

class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return done_; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  ActionInstant* clone() const override = 0;
  ActionInstant* reverse() const override { return nullptr; }

 protected:
  bool done_ = false;
};

}  // namespace eng
