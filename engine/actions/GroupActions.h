#pragma once
// Sequence and Spawn: actions made of other actions, driven by their own
// progress. Children are copied by reference (retained), so pass clones if
// the same action is also used elsewhere. Null entries are skipped, so a
// trailing nullptr in a list is harmless.
#include <concepts>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/SmallList.h"

namespace eng {

// Runs its children one after another. The sequence lasts the sum of their
// durations; a child finishing in a frame is followed in that same frame by
// every instant child after it and by the first step (t = 0) of the next
// interval child. A sequence of instants alone runs all of them in one step.
class Sequence : public ActionInterval {
 public:
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... A>
    requires(sizeof...(A) > 0 && (std::convertible_to<A, FiniteTimeAction*> && ...))
  static Sequence* create(A... actions) {
    return create({static_cast<FiniteTimeAction*>(actions)...});
  }
  // Null children are left out; the lists take their memory once.
  bool init(const std::vector<FiniteTimeAction*>& actions) { return init(actions.data(), actions.size()); }
  bool init(std::initializer_list<FiniteTimeAction*> actions) { return init(actions.begin(), actions.size()); }
  bool init(FiniteTimeAction* const* actions, size_t count);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Sequence* clone() const override;
  // Null when a child has no reverse.
  Sequence* reverse() const override;
  std::span<const RefPtr<FiniteTimeAction>> getActions() const { return actions_.span(); }

 private:
  bool live(uint32_t run) const { return target_ && run == run_; }
  // Up to four children inside the sequence: a sequence of a few steps takes
  // no memory for its lists.
  SmallList<RefPtr<FiniteTimeAction>, 4> actions_;
  SmallList<double, 4> begins_;  // start time of each child
  double total_ = 0;
  size_t current_ = 0;
  bool currentStarted_ = false;
  uint32_t run_ = 0;  // changes on start and stop, even from inside a child
};

// Runs its children together; it lasts as long as the longest one, and each
// child finishes at its own duration.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... A>
    requires(sizeof...(A) > 0 && (std::convertible_to<A, FiniteTimeAction*> && ...))
  static Spawn* create(A... actions) {
    return create({static_cast<FiniteTimeAction*>(actions)...});
  }
  // Null children are left out; the lists take their memory once.
  bool init(const std::vector<FiniteTimeAction*>& actions) { return init(actions.data(), actions.size()); }
  bool init(std::initializer_list<FiniteTimeAction*> actions) { return init(actions.begin(), actions.size()); }
  bool init(FiniteTimeAction* const* actions, size_t count);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Spawn* clone() const override;
  // Null when a child has no reverse.
  Spawn* reverse() const override;
  std::span<const RefPtr<FiniteTimeAction>> getActions() const { return actions_.span(); }

 private:
  bool live(uint32_t run) const { return target_ && run == run_; }
  SmallList<RefPtr<FiniteTimeAction>, 4> actions_;
  SmallList<char, 4> finished_;
  double total_ = 0;
  uint32_t run_ = 0;
};

}  // namespace eng
