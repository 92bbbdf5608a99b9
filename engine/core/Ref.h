#pragma once
// Intrusive reference counting. A new object starts with one reference owned by
// its creator; create() functions hand that reference to the autorelease pool,
// which drops it after the frame. Parents, action managers and RefPtr take
// their own references.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain() { ++refCount_; }
  void release();
  Ref* autorelease();
  uint32_t getReferenceCount() const { return refCount_; }
  // Short text for traces and logs (notification payloads override it).
  virtual std::string describe() const { return {}; }

  // Number of Ref objects alive in the process (tests use it to find leaks).
  static long liveCount();

 protected:
  Ref();

 private:
  uint32_t refCount_ = 1;
};

// Releases the references it collected; the frame loop drains it after each frame.
class AutoreleasePool {
 public:
  static AutoreleasePool& instance();
  void add(Ref* r) { objects_.push_back(r); }
  void drain();
  size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
  std::vector<Ref*> batch_;  // the references being released
  bool draining_ = false;
};

// A strong reference that retains on copy and releases on destruction.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
  RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
  RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U>
  RefPtr(const RefPtr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
  ~RefPtr() { if (p_) p_->release(); }
  RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
  RefPtr& operator=(RefPtr&& o) noexcept { if (this != &o) { T* old = p_; p_ = o.p_; o.p_ = nullptr; if (old) old->release(); } return *this; }
  RefPtr& operator=(T* p) { reset(p); return *this; }
  void reset(T* p = nullptr) { if (p) p->retain(); T* old = p_; p_ = p; if (old) old->release(); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const RefPtr& o) const { return p_ == o.p_; }
  bool operator==(const T* o) const { return p_ == o; }

 private:
  T* p_ = nullptr;
};

// Standard factory: new T(args), init(), autorelease; null when init fails.
template <class T, class... A>
T* createAndInit(A&&... args) {
  T* t = new T();
  if (t->init(std::forward<A>(args)...)) {
    t->autorelease();
    return t;
  }
  delete t;
  return nullptr;
}

// The same with a named init member: createWith(&T::initWithLevel, area, level).
// The member may belong to a base class; name the class made then:
// createWith<AdvancedJumpMonster>(&JumpMonster::initMonster, ...).
template <class T = void, class C, class... P, class... A>
auto createWith(bool (C::*init)(P...), A&&... args) -> std::conditional_t<std::is_void_v<T>, C, T>* {
  using Made = std::conditional_t<std::is_void_v<T>, C, T>;
  static_assert(std::is_base_of_v<C, Made>, "the init member must belong to the class made or a base of it");
  Made* t = new Made();
  if ((t->*init)(std::forward<A>(args)...)) {
    t->autorelease();
    return t;
  }
  delete t;
  return nullptr;
}

}  // namespace eng
