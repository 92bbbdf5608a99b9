#pragma once
// A set of objects kept in the order they came. Iterating it gives the same
// order on every run of a seed, where a std::set of pointers goes by address
// (which the history of the heap decides: the length of a path read at the
// start is enough to change it). Holds raw pointers or RefPtrs; finds by the
// object's pointer. For the game's small collections (the swords of a
// launch, the projectiles in flight, the props, the mechanisms of a level):
// lookups are linear.
//
// Erasing shifts the later elements: an iterator obtained before an erase
// or an insert is not used after it (the loops that change the set while
// they walk it use the iterator erase returns, or walk a copy).
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

template <class Elem>
class InsertionSet {
 public:
  using value_type = Elem;
  using const_iterator = typename std::vector<Elem>::const_iterator;
  using iterator = const_iterator;

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }

  // The element holding the object of `key` (a pointer or a RefPtr), or end().
  template <class K>
  const_iterator find(const K& key) const {
    const auto* p = raw(key);
    return std::find_if(items_.begin(), items_.end(), [p](const Elem& e) { return raw(e) == p; });
  }
  template <class K>
  size_t count(const K& key) const {
    return find(key) == end() ? 0 : 1;
  }
  template <class K>
  bool contains(const K& key) const {
    return find(key) != end();
  }

  // Appends the object unless it is in already; second says whether it was added.
  std::pair<const_iterator, bool> insert(Elem e) {
    if (auto it = find(e); it != end()) return {it, false};
    items_.push_back(std::move(e));
    return {std::prev(items_.end()), true};
  }

  // The element after the erased one.
  const_iterator erase(const_iterator it) { return items_.erase(it); }
  template <class K>
  size_t erase(const K& key) {
    auto it = find(key);
    if (it == end()) return 0;
    items_.erase(it);
    return 1;
  }

 private:
  template <class T>
  static T* raw(T* p) { return p; }
  template <class T>
  static T* raw(const RefPtr<T>& p) { return p.get(); }

  std::vector<Elem> items_;
};

}  // namespace eng
