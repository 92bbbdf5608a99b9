/*
 * Holds the registered listeners in order of arrival and delivers touches and named events to
 * them. For each kind, sorted() builds a priority order and caches it until the listeners, the
 * node graph or the running scene change. A dispatch first copies that order into strong
 * references and checks active() before a handler runs, so handlers may add or remove listeners
 * midway. Claims in the listeners and swallowedIds_ carry the outcome of a press over to the moves
 * and the lift that follow.
 */
#include "engine/director/EventDispatcher.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  auto* l = new EventListenerTouchOneByOne();
  l->autorelease();
  return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
  auto* l = new EventListenerTouchAllAtOnce();
  l->autorelease();
  return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& name, std::function<void(void*)> cb) {
  auto* l = new EventListenerCustom(name);
  l->callback = std::move(cb);
  l->autorelease();
  return l;
}

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
  // A listener has one registration at a time: adding it again does nothing until it is removed.
  if (!l || !node || l->registered_) return;
  // The dispatcher's own reference outlasts the autorelease pool's and is given back on removal.
  l->retain();
  l->node_ = node;
  l->fixedPriority_ = 0;
  l->registered_ = true;
  l->order_ = ++order_;
  listeners_.push_back(l);
  ++listenersVersion_;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
  // Priority 0 is refused because it is the value that listeners tied to a node carry.
  if (!l || l->registered_ || priority == 0) return;
  l->retain();
  l->node_ = nullptr;
  l->fixedPriority_ = priority;
  l->registered_ = true;
  l->order_ = ++order_;
  listeners_.push_back(l);
  ++listenersVersion_;
}

void EventDispatcher::removeEventListener(EventListener* l) {
  auto it = std::find(listeners_.begin(), listeners_.end(), l);
  if (it == listeners_.end()) return;
  listeners_.erase(it);
  ++listenersVersion_;
  l->registered_ = false;
  l->node_ = nullptr;
  // Released last, since this may delete the listener whose fields were just reset.
  l->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
  // Collected first, because removeEventListener erases from listeners_ and would invalidate a
  // loop over it.
  std::vector<EventListener*> doomed;
  for (EventListener* l : listeners_)
    if (l->node_ == node) doomed.push_back(l);
  for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<EventListener*> all;
  // The member list is emptied before any release, so a destructor that calls back into the
  // dispatcher finds no stale entries.
  all.swap(listeners_);
  ++listenersVersion_;
  for (EventListener* l : all) {
    l->registered_ = false;
    l->node_ = nullptr;
    l->release();
  }
}

bool EventDispatcher::active(EventListener* l) const {
  if (!l->registered_ || !l->enabled_) return false;
  // A listener tied to a node stays registered but silent while that node is not running.
  if (l->node_) return l->node_->isRunning();
  return true;
}

namespace {
// Draw order of every node of the running scene: higher = drawn later = in front.
// Walks the tree in draw order (sorting children as drawing does), giving
// each node of `order` (sorted by address) its place in that order.
void drawOrderOf(Node* n, std::vector<std::pair<const Node*, int>>& order, int& counter) {
  // The split below relies on this sort: it takes children from the front until the first whose z
  // is not negative.
  n->sortAllChildren();
  const auto& ch = n->getChildren();
  size_t i = 0;
  // Children with negative z are numbered before the node and the rest after it. Children at -1, 0
  // and 2 give the order -1, the node, 0, 2.
  for (; i < ch.size() && ch[i]->getLocalZOrder() < 0; ++i) drawOrderOf(ch[i], order, counter);
  // INT_MIN makes this the smallest pair for the address, so the search lands on the node's own
  // entry if it has one.
  auto it = std::lower_bound(order.begin(), order.end(), std::make_pair(static_cast<const Node*>(n), INT_MIN));
  if (it != order.end() && it->first == n) it->second = counter;
  // Nodes without a listener use up a number too, which leaves gaps but keeps the order.
  ++counter;
  for (; i < ch.size(); ++i) drawOrderOf(ch[i], order, counter);
}
}  // namespace

const std::vector<EventListener*>& EventDispatcher::sorted(EventListener::Kind kind) {
  SortedCache& c = cache_[int(kind)];
  Scene* running = Director::instance().getRunningScene();
  // A change in any of the three can alter the order, so all must match before the cached list is
  // reused.
  if (c.listeners == listenersVersion_ && c.graph == Node::graphVersion() && c.scene == running) return c.list;
  std::vector<EventListener*>& out = c.list;
  out.clear();
  for (EventListener* l : listeners_)
    if (l->kind_ == kind) out.push_back(l);
  // Bands: fixed < 0, then scene graph (front to back), then fixed > 0; ties
  // in the order the listeners came (listeners_ holds them in that order).
  auto band = [](const EventListener* l) { return l->node_ ? 1 : (l->fixedPriority_ < 0 ? 0 : 2); };
  // The draw order of the listeners' nodes, from one walk of the tree; walked
  // only when two listeners of nodes are to be ordered.
  std::vector<std::pair<const Node*, int>>& drawOrder = drawOrder_;
  drawOrder.clear();
  for (EventListener* l : out)
    if (band(l) == 1) drawOrder.emplace_back(l->node_, -1);
  if (drawOrder.size() >= 2) {  // two listeners of nodes (the same node too)
    // Both lookups are binary searches by address, so the list must be sorted and hold each node
    // once.
    std::sort(drawOrder.begin(), drawOrder.end());
    drawOrder.erase(std::unique(drawOrder.begin(), drawOrder.end()), drawOrder.end());
    int counter = 0;
    if (running) drawOrderOf(running, drawOrder, counter);
  }
  auto orderOf = [&](const Node* n) {
    auto it = std::lower_bound(drawOrder.begin(), drawOrder.end(), std::make_pair(n, INT_MIN));
    return it == drawOrder.end() || it->first != n ? -1 : it->second;
  };
  // Each listener's place worked out once: (band, front to back or fixed
  // priority, arrival), all different (arrivals are).
  std::vector<SortKey>& keyed = sortKeys_;
  keyed.clear();
  for (EventListener* l : out) {
    const int b = band(l);
    // Negated so that nodes in front come first: draw places 3 and 7 become -3 and -7, and -7
    // sorts ahead. A node outside the running scene has -1, which becomes 1 and falls behind all
    // nodes the walk reached.
    keyed.push_back({b, b == 1 ? -orderOf(l->node_) : l->fixedPriority_, l->order_, l});
  }
  std::sort(keyed.begin(), keyed.end(), [](const SortKey& a, const SortKey& b) {
    if (a.band != b.band) return a.band < b.band;
    if (a.place != b.place) return a.place < b.place;
    return a.arrival < b.arrival;
  });
  for (size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].listener;
  // Sorting children while collecting the order changes no version.
  c.listeners = listenersVersion_;
  c.graph = Node::graphVersion();
  c.scene = running;
  return out;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches) {
  // A handler may dispatch touches itself, so each nesting level works in its own Scratch. The
  // unique_ptr keeps the outer level's reference valid when this vector grows.
  if (int(scratch_.size()) <= depth_) scratch_.push_back(std::make_unique<Scratch>());
  Scratch& sc = *scratch_[size_t(depth_)];
  ++depth_;
  struct Leave {
    EventDispatcher& d;
    Scratch& sc;
    // Runs on each way out, the early return below included, so the lists drop their contents and
    // the depth stays balanced.
    ~Leave() {
      sc.keep.clear();
      sc.touches.clear();
      sc.remaining.clear();
      --d.depth_;
    }
  } leave{*this, sc};
  sc.touches.assign(touches.begin(), touches.end());
  std::vector<Touch*>& remaining = sc.remaining;

  // One by one: claiming and swallowing.
  std::vector<RefPtr<EventListener>>& oneByOne = sc.keep;
  // A snapshot: handlers may change the registrations, and sorted() may rebuild its list, without
  // disturbing this loop.
  for (EventListener* l : sorted(EventListener::Kind::TOUCH_ONE_BY_ONE)) oneByOne.emplace_back(l);

  for (Touch* t : touches) {
    bool swallowed = false;
    for (auto& lp : oneByOne) {
      auto* l = static_cast<EventListenerTouchOneByOne*>(lp.get());
      auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), t->getId());
      const bool claimed = claim != l->claimed_.end();
      if (phase == TouchPhase::BEGAN) {
        if (!active(l)) continue;
        // Returning true claims the touch, and only listeners that claimed it hear of its moves
        // and its end.
        if (l->onTouchBegan && l->onTouchBegan(t)) {
          if (!claimed) l->claimed_.push_back(t->getId());
          if (l->swallow_) swallowed = true;
        }
      } else {
        if (!claimed) continue;
        // The claim ends before active() is asked, so a listener that is disabled or whose node
        // has stopped does not hold on to the id.
        if (phase != TouchPhase::MOVED) l->claimed_.erase(claim);
        // An inactive claimer gets no call but still withholds the touch from the listeners after
        // it.
        if (l->swallow_) swallowed = true;
        if (!active(l)) continue;
        if (phase == TouchPhase::MOVED && l->onTouchMoved) l->onTouchMoved(t);
        if (phase == TouchPhase::ENDED && l->onTouchEnded) l->onTouchEnded(t);
        if (phase == TouchPhase::CANCELLED && l->onTouchCancelled) l->onTouchCancelled(t);
      }
      if (swallowed) break;
    }
    // A touch swallowed when it began stays withheld until it ends, even if
    // the listener that claimed it has gone meanwhile.
    auto sw = std::find(swallowedIds_.begin(), swallowedIds_.end(), t->getId());
    if (phase == TouchPhase::BEGAN) {
      if (swallowed && sw == swallowedIds_.end()) swallowedIds_.push_back(t->getId());
    } else if (sw != swallowedIds_.end()) {
      swallowed = true;
      if (phase != TouchPhase::MOVED) swallowedIds_.erase(sw);
    }
    // Collects the touches that no swallowing listener took; only these go on to the all-at-once
    // listeners.
    if (!swallowed) remaining.push_back(t);
  }
  if (remaining.empty()) return;

  std::vector<RefPtr<EventListener>>& allAtOnce = sc.keep;
  // The same vector serves both snapshots, so the one-by-one listeners are let go before the next
  // kind is gathered.
  allAtOnce.clear();
  for (EventListener* l : sorted(EventListener::Kind::TOUCH_ALL_AT_ONCE)) allAtOnce.emplace_back(l);
  for (auto& lp : allAtOnce) {
    auto* l = static_cast<EventListenerTouchAllAtOnce*>(lp.get());
    // Asked again for each listener, because an earlier handler may have removed or disabled this
    // one.
    if (!active(l)) continue;
    switch (phase) {
      case TouchPhase::BEGAN: if (l->onTouchesBegan) l->onTouchesBegan(remaining); break;
      case TouchPhase::MOVED: if (l->onTouchesMoved) l->onTouchesMoved(remaining); break;
      case TouchPhase::ENDED: if (l->onTouchesEnded) l->onTouchesEnded(remaining); break;
      case TouchPhase::CANCELLED: if (l->onTouchesCancelled) l->onTouchesCancelled(remaining); break;
    }
  }
}

std::vector<EventListenerCustom*> EventDispatcher::customListeners(const std::string& name) {
  std::vector<EventListenerCustom*> out;
  customListeners(name, out);
  return out;
}

// Fills the caller's vector so that its memory can be reused. The pointers carry no reference, so
// whoever runs callbacks from them must retain the listeners first.
void EventDispatcher::customListeners(const std::string& name, std::vector<EventListenerCustom*>& out) {
  out.clear();
  for (EventListener* l : sorted(EventListener::Kind::CUSTOM)) {
    auto* c = static_cast<EventListenerCustom*>(l);
    if (c->eventName() == name && active(c)) out.push_back(c);
  }
}

int EventDispatcher::dispatchCustomEvent(const std::string& name, void* data) {
  std::vector<RefPtr<EventListenerCustom>> ls;
  // Strong references keep a listener alive when a callback removes it, and the check below then
  // skips it if its turn has not come.
  for (auto* c : customListeners(name)) ls.emplace_back(c);
  int n = 0;
  for (auto& c : ls) {
    if (!active(c.get())) continue;
    if (c->callback) c->callback(data);
    // Counts the listeners that were active at their turn, even one with no callback set.
    ++n;
  }
  return n;
}

}  // namespace eng
