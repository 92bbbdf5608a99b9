#pragma once
// A list of a size known when it is filled: up to N elements live inside the
// object, more in a vector. For objects made by the hundred whose lists are
// nearly always short (an action sequence's steps), so that making one takes
// no memory for its list.
#include <array>
#include <cassert>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace eng {

template <class T, size_t N>
class SmallList {
 public:
  // Empties the list (its elements destroyed now) and makes room for `count`.
  void reset(size_t count) {
    for (size_t i = 0; i < size_ && i < N; ++i) inline_[i] = T();
    heap_.clear();
    size_ = 0;
    capacity_ = count;
    if (count > N) heap_.reserve(count);
  }
  // At most the `count` given to reset.
  void push_back(T v) {
    assert(size_ < capacity_);
    if (capacity_ > N) heap_.push_back(std::move(v));
    else inline_[size_] = std::move(v);
    ++size_;
  }
  // Every element set to `v`, as many as reset made room for.
  void fill(const T& v) {
    reset(capacity_);
    while (size_ < capacity_) push_back(v);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return capacity_ > N ? heap_.data() : inline_.data(); }
  const T* data() const { return capacity_ > N ? heap_.data() : inline_.data(); }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  std::span<const T> span() const { return {data(), size_}; }

 private:
  std::array<T, N> inline_{};
  std::vector<T> heap_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace eng
