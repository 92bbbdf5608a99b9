#pragma once
// Named notifications, delivered synchronously to every observer of the name
// in order of registration, before post returns. A post inside a handler is
// delivered at once. Observers added during a post do not hear it; observers
// removed during a post are skipped. The payload is kept alive for the post.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class NotificationCenter {
 public:
  using Handler = std::function<void(Ref* payload)>;
  static NotificationCenter& instance();

  // A second registration of the same (target, name) is ignored.
  void addObserver(void* target, const std::string& name, Handler h);
  void removeObserver(void* target, const std::string& name);
  void removeAllObservers(void* target);
  void postNotification(const std::string& name, Ref* payload = nullptr);
  size_t observerCount() const;

  // Called before delivery of every post (the --trace option prints them).
  void setPostHook(std::function<void(const std::string&, Ref*)> hook) { hook_ = std::move(hook); }

 private:
  struct Observer {
    void* target;
    std::string name;
    Handler handler;
    bool removed = false;
  };
  std::vector<Observer*> observers_;
  int posting_ = 0;
  std::function<void(const std::string&, Ref*)> hook_;
  void purge();
};

}  // namespace eng
