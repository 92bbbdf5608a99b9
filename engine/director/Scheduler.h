#pragma once
// Timers and per-frame updates. Order within one frame:
//   1. actions (the action manager) step,
//   2. per-frame updates, in order of registration,
//   3. interval and one-shot timers, in the order they were scheduled.
// Targets are paused while their node is not running; the global target
// (nullptr) is never paused. Scheduling and unscheduling inside any callback
// is safe.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class ActionManager;

class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

  Scheduler();
  ~Scheduler();

  // Repeating (repeat = REPEAT_FOREVER) or counted timer. The first call comes
  // `delay` after scheduling when delay > 0, else one interval after. interval 0
  // fires every frame. An existing (target, key) is replaced.
  void schedule(Callback cb, void* target, float interval, unsigned repeat, float delay, bool paused,
                const std::string& key);
  void schedule(Callback cb, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(cb), target, interval, REPEAT_FOREVER, 0.f, paused, key);
  }
  void scheduleOnce(Callback cb, void* target, float delay, bool paused, const std::string& key) {
    schedule(std::move(cb), target, 0.f, 0, delay, paused, key);
  }
  void unschedule(const std::string& key, void* target);
  void unscheduleAllForTarget(void* target);  // timers and the update
  bool isScheduled(const std::string& key, void* target) const;

  void scheduleUpdate(void* target, Callback cb, bool paused);
  void unscheduleUpdate(void* target);

  void pauseTarget(void* target);
  void resumeTarget(void* target);
  // Of a target with something scheduled; false for one with nothing.
  bool isTargetPaused(void* target) const;

  void setActionManager(ActionManager* am) { actionManager_ = am; }
  // Runs one frame of the scheduler.
  void update(float dt);

 private:
  struct Timer;
  struct Update;
  std::vector<Timer*> timers_;    // in order of scheduling
  std::vector<Update*> updates_;  // in order of registration
  std::vector<Update*> spareUpdates_;  // removed ones, kept for the next registration
  std::unordered_map<void*, bool> paused_;
  std::vector<std::unordered_map<void*, bool>::node_type> spareFlags_;  // erased entries, kept for new targets
  ActionManager* actionManager_ = nullptr;
  bool updating_ = false;
  uint64_t serial_ = 0;
  void purge();
  const bool* pausedFlag(void* target, bool paused);
};

}  // namespace eng
