#pragma once
// Event listeners and their dispatch.
//
// Touches: one-by-one listeners are served first, then all-at-once listeners.
// Within a kind, fixed priorities below 0 come first (lowest first), then
// scene-graph listeners front to back (the node drawn last first), then fixed
// priorities above 0. A one-by-one listener that claims a touch (began
// returns true) receives its moves and end; with swallowing on, a claimed touch
// reaches no later listener of either kind. Listeners of nodes that are not
// running receive nothing. Listeners may be added or removed during dispatch.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/director/Touch.h"

namespace eng {

class Node;

class EventListener : public Ref {
 public:
  enum class Kind { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, CUSTOM };
  Kind kind() const { return kind_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  Node* getAssociatedNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }
  bool isRegistered() const { return registered_; }

 protected:
  explicit EventListener(Kind k) : kind_(k) {}
  friend class EventDispatcher;
  Kind kind_;
  bool enabled_ = true;
  bool registered_ = false;
  Node* node_ = nullptr;  // scene-graph priority when set
  int fixedPriority_ = 0;
  uint64_t order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  void setSwallowTouches(bool s) { swallow_ = s; }
  bool isSwallowTouches() const { return swallow_; }
  std::function<bool(Touch*)> onTouchBegan;
  std::function<void(Touch*)> onTouchMoved;
  std::function<void(Touch*)> onTouchEnded;
  std::function<void(Touch*)> onTouchCancelled;

 private:
  EventListenerTouchOneByOne() : EventListener(Kind::TOUCH_ONE_BY_ONE) {}
  friend class EventDispatcher;
  bool swallow_ = false;
  std::vector<int> claimed_;  // touch ids this listener claimed
};

class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static EventListenerTouchAllAtOnce* create();
  std::function<void(const std::vector<Touch*>&)> onTouchesBegan;
  std::function<void(const std::vector<Touch*>&)> onTouchesMoved;
  std::function<void(const std::vector<Touch*>&)> onTouchesEnded;
  std::function<void(const std::vector<Touch*>&)> onTouchesCancelled;

 private:
  EventListenerTouchAllAtOnce() : EventListener(Kind::TOUCH_ALL_AT_ONCE) {}
};

// A listener for named events of other modules (the physics contact listener
// derives from it and is looked up by its event name).
class EventListenerCustom : public EventListener {
 public:
  static EventListenerCustom* create(const std::string& eventName, std::function<void(void*)> cb);
  const std::string& eventName() const { return eventName_; }
  std::function<void(void*)> callback;

 protected:
  explicit EventListenerCustom(std::string name) : EventListener(Kind::CUSTOM), eventName_(std::move(name)) {}
  std::string eventName_;
};

class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();

  void addEventListenerWithSceneGraphPriority(EventListener* l, Node* node);
  // priority must not be 0.
  void addEventListenerWithFixedPriority(EventListener* l, int priority);
  void removeEventListener(EventListener* l);
  // Listeners with scene-graph priority on this node (removal with cleanup does it).
  void removeEventListenersForTarget(Node* node);
  void removeAllEventListeners();

  // Touch batch of one phase (as a window delivers it).
  void dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches);
  // Custom listeners of this name, in priority order; returns how many got it.
  int dispatchCustomEvent(const std::string& eventName, void* data);
  // Custom listeners of this name, sorted as dispatch would serve them (for
  // modules that call them with their own signatures).
  std::vector<EventListenerCustom*> customListeners(const std::string& eventName);
  // The same into `out` (cleared first), which keeps its memory between calls.
  void customListeners(const std::string& eventName, std::vector<EventListenerCustom*>& out);

  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<EventListener*> listeners_;  // retained
  std::vector<int> swallowedIds_;          // touches claimed by a swallowing listener
  uint64_t order_ = 0;
  uint64_t listenersVersion_ = 0;  // changes with every add and remove
  // Each kind's listeners in dispatch order, kept until a listener comes or
  // goes, the scene graph changes (Node::graphVersion) or another scene runs.
  struct SortedCache {
    std::vector<EventListener*> list;
    uint64_t listeners = ~0ull, graph = ~0ull;
    const void* scene = nullptr;
  };
  SortedCache cache_[3];
  std::vector<std::pair<const Node*, int>> drawOrder_;  // scratch of sorted()
  struct SortKey {
    int band = 0;
    int place = 0;  // minus the draw order, or the fixed priority
    uint64_t arrival = 0;
    EventListener* listener = nullptr;
  };
  std::vector<SortKey> sortKeys_;  // scratch of sorted()
  // Scratch lists of a dispatch (one set per nesting level), kept for their memory.
  struct Scratch {
    std::vector<RefPtr<EventListener>> keep;
    std::vector<RefPtr<Touch>> touches;
    std::vector<Touch*> remaining;
  };
  std::vector<std::unique_ptr<Scratch>> scratch_;
  int depth_ = 0;
  const std::vector<EventListener*>& sorted(EventListener::Kind kind);
  bool active(EventListener* l) const;
};

}  // namespace eng
