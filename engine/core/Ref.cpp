#include "engine/core/Ref.h"

#include <atomic>
#include <cassert>

namespace eng {

namespace {
std::atomic<long> g_live{0};
}

Ref::Ref() { ++g_live; }
Ref::~Ref() { --g_live; }
long Ref::liveCount() { return g_live.load(); }

void Ref::release() {
  assert(refCount_ > 0);
  if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::instance().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::instance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::drain() {
  // Releasing may destroy objects whose destructors autorelease more objects:
  // keep draining until the pool stays empty. Both lists keep their memory
  // from frame to frame; a drain from inside a release leaves the work to
  // the outer one.
  if (draining_) return;
  draining_ = true;
  while (!objects_.empty()) {
    batch_.swap(objects_);
    for (Ref* r : batch_) r->release();
    batch_.clear();
  }
  draining_ = false;
}

}  // namespace eng
