#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"

namespace eng {

namespace {
constexpr double kTolerance = 1e-6;
constexpr int kMaxCatchUp = 600;  // never loop forever on an absurd dt
}  // namespace

struct Scheduler::Timer {
  void* target = nullptr;
  std::string key;
  Callback cb;
  double interval = 0;
  unsigned repeat = 0;  // extra firings after the first; REPEAT_FOREVER
  double delay = 0;
  double elapsed = 0;
  bool waitingDelay = false;
  unsigned fired = 0;
  bool removed = false;
  uint64_t generation = 0;
  const bool* paused = nullptr;  // the target's entry in paused_ (valid while not removed)
};

struct Scheduler::Update {
  void* target;
  Callback cb;
  bool removed = false;
  const bool* paused = nullptr;  // as Timer::paused
};

namespace {
const bool kNeverPaused = false;  // the global target's
}

// The entries of paused_ stay where they are until unscheduleAllForTarget
// erases one, which also removes every timer and update pointing at it.
const bool* Scheduler::pausedFlag(void* target, bool paused) {
  if (!target) return &kNeverPaused;
  auto it = paused_.find(target);
  if (it == paused_.end()) {
    if (spareFlags_.empty()) {
      it = paused_.emplace(target, paused).first;
    } else {  // an erased target's entry, with its memory
      auto node = std::move(spareFlags_.back());
      spareFlags_.pop_back();
      node.key() = target;
      it = paused_.insert(std::move(node)).position;
    }
  }
  it->second = paused;
  return &it->second;
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (Timer* t : timers_) delete t;
  for (Update* u : updates_) delete u;
  for (Update* u : spareUpdates_) delete u;
}

void Scheduler::schedule(Callback cb, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
  const bool* flag = pausedFlag(target, paused);
  for (Timer* t : timers_) {
    if (!t->removed && t->target == target && t->key == key) {
      // Re-scheduling replaces the timer's settings and restarts its clock.
      t->cb = std::move(cb);
      t->interval = std::max(0.f, interval);
      t->repeat = repeat;
      t->delay = std::max(0.f, delay);
      t->waitingDelay = delay > 0;
      t->elapsed = 0;
      t->fired = 0;
      t->generation = ++serial_;
      return;
    }
  }
  auto* t = new Timer();
  t->target = target;
  t->key = key;
  t->cb = std::move(cb);
  t->interval = std::max(0.0, double(interval));
  t->repeat = repeat;
  t->delay = std::max(0.0, double(delay));
  t->waitingDelay = delay > 0;
  t->generation = ++serial_;
  t->paused = flag;
  timers_.push_back(t);
}

void Scheduler::unschedule(const std::string& key, void* target) {
  for (Timer* t : timers_)
    if (!t->removed && t->target == target && t->key == key) t->removed = true;
  if (!updating_) purge();
}

void Scheduler::unscheduleAllForTarget(void* target) {
  for (Timer* t : timers_)
    if (t->target == target) t->removed = true;
  for (Update* u : updates_)
    if (u->target == target) u->removed = true;
  if (auto node = paused_.extract(target)) spareFlags_.push_back(std::move(node));
  if (!updating_) purge();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](Timer* t) { return !t->removed && t->target == target && t->key == key; });
}

void Scheduler::scheduleUpdate(void* target, Callback cb, bool paused) {
  const bool* flag = pausedFlag(target, paused);
  for (Update* u : updates_)
    if (!u->removed && u->target == target) {
      u->cb = std::move(cb);
      return;
    }
  // A removed update's record serves again (nodes come and go every shot).
  if (spareUpdates_.empty()) {
    updates_.push_back(new Update{target, std::move(cb), false, flag});
    return;
  }
  Update* u = spareUpdates_.back();
  spareUpdates_.pop_back();
  *u = Update{target, std::move(cb), false, flag};
  updates_.push_back(u);
}

void Scheduler::unscheduleUpdate(void* target) {
  for (Update* u : updates_)
    if (u->target == target) u->removed = true;
  if (!updating_) purge();
}

// Only targets with something scheduled keep a pause state: scheduling sets
// it from the node (pausedFlag), so pausing or resuming a target without an
// entry adds none (every node resumes on entering a scene and pauses on
// leaving it; most never schedule anything).
void Scheduler::pauseTarget(void* target) {
  if (!target) return;
  auto it = paused_.find(target);
  if (it != paused_.end()) it->second = true;
}

void Scheduler::resumeTarget(void* target) {
  if (!target) return;
  auto it = paused_.find(target);
  if (it != paused_.end()) it->second = false;
}

bool Scheduler::isTargetPaused(void* target) const {
  if (!target) return false;
  auto it = paused_.find(target);
  return it != paused_.end() && it->second;
}

void Scheduler::purge() {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [](Timer* t) {
                                 if (!t->removed) return false;
                                 delete t;
                                 return true;
                               }),
                timers_.end());
  updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                [this](Update* u) {
                                  if (!u->removed) return false;
                                  u->cb = nullptr;  // what the callback holds goes now
                                  spareUpdates_.push_back(u);
                                  return true;
                                }),
                 updates_.end());
}

void Scheduler::update(float dt) {
  const bool outer = !updating_;
  updating_ = true;

  if (actionManager_) actionManager_->update(dt);

  // Per-frame updates present when the frame began.
  for (size_t i = 0, n = updates_.size(); i < n; ++i) {
    Update* u = updates_[i];
    if (u->removed || *u->paused) continue;
    Callback cb = u->cb;  // the callback may replace or remove itself
    cb(dt);
  }

  // Timers present when the frame began, in the order they were scheduled.
  for (size_t i = 0, n = timers_.size(); i < n; ++i) {
    Timer* t = timers_[i];
    if (t->removed || *t->paused) continue;
    t->elapsed += dt;
    const uint64_t gen = t->generation;
    for (int guard = 0; guard < kMaxCatchUp && !t->removed && t->generation == gen; ++guard) {
      float arg;
      if (t->waitingDelay) {
        if (t->elapsed + kTolerance < t->delay) break;
        arg = float(t->elapsed);
        t->elapsed -= t->delay;
        t->waitingDelay = false;
      } else if (t->interval <= 0) {
        arg = dt;
        t->elapsed = 0;
      } else {
        if (t->elapsed + kTolerance < t->interval) break;
        arg = float(t->interval);
        t->elapsed -= t->interval;
      }
      const bool last = t->repeat != REPEAT_FOREVER && t->fired >= t->repeat;
      ++t->fired;
      if (last) t->removed = true;
      Callback cb = t->cb;
      cb(arg);
      if (t->interval <= 0) break;  // every-frame timers fire once per frame
    }
  }

  if (outer) {
    updating_ = false;
    purge();
  }
}

}  // namespace eng
