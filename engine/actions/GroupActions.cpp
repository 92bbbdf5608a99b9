/*
 * Plays several actions as one: the group's progress is turned back into seconds, and each child
 * gets its own share through update, not step. Sequence moves a cursor over start times summed up
 * in init, while Spawn visits every unfinished child on each update. Any call into a child may
 * stop or restart the group, so start and stop change run_, and the loops leave as soon as their
 * saved copy no longer matches.
 */
#include "engine/actions/GroupActions.h"

#include <algorithm>
#include <span>

#include "engine/actions/ActionTime.h"

namespace eng {

namespace {
size_t nonNullCount(FiniteTimeAction* const* list, size_t count) {
  return size_t(std::count_if(list, list + count, [](FiniteTimeAction* a) { return a != nullptr; }));
}
}  // namespace

// ------------------------------------------------------------------ Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return createAndInit<Sequence>(actions);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return createAndInit<Sequence>(actions);
}

bool Sequence::init(FiniteTimeAction* const* list, size_t count) {
  const size_t children = nonNullCount(list, count);
  actions_.reset(children);
  begins_.reset(children);
  total_ = 0;
  for (FiniteTimeAction* a : std::span(list, count)) {
    if (!a) continue;
    actions_.push_back(RefPtr<FiniteTimeAction>(a));
    // A child begins where the sum of the earlier durations ends: lengths 0.5, 0 and 0.25 give
    // begins 0, 0.5 and 0.5 and a total of 0.75.
    begins_.push_back(total_);
    total_ += double(a->getDuration());
  }
  return initWithDuration(float(total_));
}

// No child is started here. Each is started by update when its turn comes, after the one before it
// has finished and been stopped.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
  ++run_;
}

void Sequence::update(float t) {
  if (!target_) return;
  const double now = action_time::timeAt(t, total_);
  const double eps = action_time::tolerance(total_);
  const uint32_t run = run_;
  // Children may stop or restart this sequence (a callback removing the
  // node with cleanup): check after each call into a child.
  while (current_ < actions_.size()) {
    FiniteTimeAction* a = actions_[current_].get();
    const double begin = begins_[current_];
    const double length = double(a->getDuration());
    // The current child just waits until the progress returns; children already finished are not
    // reopened.
    if (now + eps < begin) return;  // an easing moved the progress backwards
    if (!currentStarted_) {
      // Set before the call, so that if the child's start stops the sequence, stop() still reaches
      // this child.
      currentStarted_ = true;
      a->startWithTarget(target_);
      // After a restart the cursor belongs to the new run, so this loop must not touch it again.
      if (!live(run)) return;
    }
    // A length of 0 finishes at once and never reaches the division. With lengths 0.5 and 0.25 and
    // now = 0.6, the first child gets 1 and is stopped, then the second starts and gets 0.1 / 0.25
    // = 0.4 in the same call.
    const bool finishes = length <= 0 || now + eps >= begin + length;
    a->update(finishes ? 1.f : float((now - begin) / length));
    if (!live(run)) return;
    if (!finishes) return;
    a->stop();
    if (!live(run)) return;
    ++current_;
    currentStarted_ = false;
  }
}

void Sequence::stop() {
  // Changed first, so an update() further up the stack sees that its run is over. Only the current
  // child needs stopping: earlier ones were stopped on finishing and later ones never started. Its
  // flag is cleared before the call so a nested stop() does not reach it twice.
  ++run_;
  if (currentStarted_ && current_ < actions_.size()) {
    currentStarted_ = false;
    actions_[current_]->stop();
  }
  ActionInterval::stop();
}

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (const auto& a : actions_) copies.push_back(a->clone());
  return create(copies);
}

Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  const auto all = actions_.span();
  // The order is turned round as well as each child: A, B becomes reversed B, then reversed A.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    FiniteTimeAction* r = (*it)->reverse();
    if (!r) return nullptr;
    reversed.push_back(r);
  }
  return create(reversed);
}

// --------------------------------------------------------------------- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) { return createAndInit<Spawn>(actions); }

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAndInit<Spawn>(actions); }

bool Spawn::init(FiniteTimeAction* const* list, size_t count) {
  actions_.reset(nonNullCount(list, count));
  total_ = 0;
  for (FiniteTimeAction* a : std::span(list, count)) {
    if (!a) continue;
    actions_.push_back(RefPtr<FiniteTimeAction>(a));
    total_ = std::max(total_, double(a->getDuration()));
  }
  finished_.reset(actions_.size());
  finished_.fill(0);
  return initWithDuration(float(total_));
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  ++run_;
  const uint32_t run = run_;
  finished_.reset(actions_.size());
  // Cleared on each start, or a spawn run again would skip the children that finished last time.
  finished_.fill(0);
  for (auto& a : actions_) {
    a->startWithTarget(target);
    if (!live(run)) return;
  }
}

void Spawn::update(float t) {
  if (!target_) return;
  const double now = action_time::timeAt(t, total_);
  const double eps = action_time::tolerance(total_);
  const uint32_t run = run_;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* a = actions_[i].get();
    const double length = double(a->getDuration());
    // With lengths 0.2 and 0.5 and now = 0.3, the first child gets 1 and is stopped, and the
    // second gets 0.6. A finished child stays finished even if an easing moves the progress back.
    const bool finishes = length <= 0 || now + eps >= length;
    a->update(finishes ? 1.f : float(now / length));
    if (!live(run)) return;
    if (!finishes) continue;
    finished_[i] = 1;
    a->stop();
    if (!live(run)) return;
  }
}

void Spawn::stop() {
  ++run_;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (finished_[i]) continue;
    // Marked before the call, so a nested stop() passes over this child.
    finished_[i] = 1;
    actions_[i]->stop();
  }
  ActionInterval::stop();
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (const auto& a : actions_) copies.push_back(a->clone());
  return create(copies);
}

Spawn* Spawn::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  // The reversed children all start together again, so a short one runs at the beginning of the
  // way back, not at its end.
  for (const auto& a : actions_) {
    FiniteTimeAction* r = a->reverse();
    if (!r) return nullptr;
    reversed.push_back(r);
  }
  return create(reversed);
}

}  // namespace eng
