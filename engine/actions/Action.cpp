#include "engine/actions/Action.h"

#include <algorithm>
#include <new>

#include "engine/scene/Node.h"

namespace eng {

namespace {
constexpr double kTimeTolerance = 1e-6;
constexpr float kMinDuration = 1e-6f;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepMemory = false;
#else
constexpr bool kKeepMemory = true;
#endif
// Sizes up to kLargest bytes in steps of kStep; larger actions use the heap.
constexpr std::size_t kStep = 16, kLargest = 512, kClasses = kLargest / kStep;
// A class keeps at most this many free blocks; more go back to the heap.
constexpr std::size_t kMaxFree = 4096;

struct FreeBlock {
  FreeBlock* next;
};
// No destructor on purpose: actions that go during the process's exit (held
// by statics) still find their list, and the kept blocks go with the process.
struct FreeLists {
  FreeBlock* head[kClasses] = {};
  std::size_t count[kClasses] = {};
};
thread_local FreeLists t_free;

std::size_t sizeClass(std::size_t size) { return (size + kStep - 1) / kStep - 1; }
}  // namespace

void* Action::operator new(std::size_t size) {
  if (!kKeepMemory || size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t c = sizeClass(size);
  if (FreeBlock* b = t_free.head[c]) {
    t_free.head[c] = b->next;
    --t_free.count[c];
    return b;
  }
  return ::operator new((c + 1) * kStep);
}

void Action::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!kKeepMemory || size == 0 || size > kLargest) {
    ::operator delete(p);
    return;
  }
  const std::size_t c = sizeClass(size);
  if (t_free.count[c] >= kMaxFree) {
    ::operator delete(p);
    return;
  }
  t_free.head[c] = new (p) FreeBlock{t_free.head[c]};
  ++t_free.count[c];
}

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
