#pragma once
// Actions that do their work in one step.
#include <functional>

#include "engine/actions/Action.h"
#include "engine/core/Math.h"

namespace eng {

class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }
  void update(float t) override;
  Show* clone() const override { return create(); }
  ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }
  void update(float t) override;
  Hide* clone() const override { return create(); }
  ActionInstant* reverse() const override { return Show::create(); }
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  bool init() { return true; }
  void update(float t) override;
  ToggleVisibility* clone() const override { return create(); }
  ToggleVisibility* reverse() const override { return create(); }
};

// Removes the target from its parent (with cleanup by default, which stops
// every action of the node, including the sequence this runs in).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  bool init(bool cleanup);
  void update(float t) override;
  RemoveSelf* clone() const override { return create(cleanup_); }
  RemoveSelf* reverse() const override { return clone(); }

 private:
  bool cleanup_ = true;
};

class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  bool init(const Vec2& position);
  void update(float t) override;
  Place* clone() const override { return create(position_); }

 private:
  Vec2 position_;
};

// Calls a function. The function may remove or destroy the target, stop
// actions (this one's sequence included) and run new ones.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> fn);
  bool init(std::function<void()> fn);
  void update(float t) override;
  CallFunc* clone() const override { return create(fn_); }
  CallFunc* reverse() const override { return clone(); }

 private:
  std::function<void()> fn_;
};

// Calls a function with the target.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> fn);
  bool init(std::function<void(Node*)> fn);
  void update(float t) override;
  CallFuncN* clone() const override { return create(fn_); }
  CallFuncN* reverse() const override { return clone(); }

 private:
  std::function<void(Node*)> fn_;
};

}  // namespace eng
