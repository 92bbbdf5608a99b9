/*
 * Delivers each post straight from a list of heap-allocated records. Removal only marks a record,
 * and purge() frees the marked ones once no post is running. During a post the list can therefore
 * grow but not shrink, which keeps the indices of nested delivery loops valid.
 */
#include "engine/director/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::instance() {
  static NotificationCenter nc;
  return nc;
}

void NotificationCenter::addObserver(void* target, const std::string& name, Handler h) {
  // A record marked removed is no duplicate, so a handler can remove and re-add its observer
  // within one post.
  for (Observer* o : observers_)
    if (!o->removed && o->target == target && o->name == name) return;
  observers_.push_back(new Observer{target, name, std::move(h)});
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
  for (Observer* o : observers_)
    if (o->target == target && o->name == name) o->removed = true;
  if (!posting_) purge();
}

void NotificationCenter::removeAllObservers(void* target) {
  for (Observer* o : observers_)
    if (o->target == target) o->removed = true;
  if (!posting_) purge();
}

size_t NotificationCenter::observerCount() const {
  return size_t(std::count_if(observers_.begin(), observers_.end(), [](Observer* o) { return !o->removed; }));
}

void NotificationCenter::purge() {
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [](Observer* o) {
                                    if (!o->removed) return false;
                                    delete o;
                                    return true;
                                  }),
                   observers_.end());
}

void NotificationCenter::postNotification(const std::string& name, Ref* payload) {
  RefPtr<Ref> keep(payload);
  if (hook_) hook_(name, payload);
  ++posting_;
  // Only observers registered when the post began hear it.
  for (size_t i = 0, n = observers_.size(); i < n; ++i) {
    // Handlers may add observers and reallocate the vector; the index and this pointer survive
    // that, an iterator would not.
    Observer* o = observers_[i];
    if (o->removed || o->name != name) continue;
    Handler h = o->handler;  // the handler may remove its own observer
    h(payload);
  }
  // A nested post takes the count from 2 to 1 and leaves purging to the outermost.
  if (--posting_ == 0) purge();
}

}  // namespace eng
