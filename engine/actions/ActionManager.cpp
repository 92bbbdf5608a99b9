#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
uint64_t g_nextSerial = 1;
}

ActionManager::ActionManager() : serial_(g_nextSerial++) {}

ActionManager::~ActionManager() {
  for (Entry* e : entries_) {
    for (Action* a : e->actions)
      if (a) a->release();
    delete e;
  }
  for (Entry* e : spare_) delete e;
}

ActionManager::Entry* ActionManager::find(const Node* t) const {
  if (!t || t->actionManagerSerial_ != serial_) return nullptr;
  return static_cast<Entry*>(t->actionEntry_);
}

void ActionManager::index(Node* t, Entry* e) {
  t->actionManagerSerial_ = serial_;
  t->actionEntry_ = e;
}

// Clears the slot of the entry's target if it still names this entry.
void ActionManager::unindex(Entry* e) {
  if (e->target && find(e->target) == e) {
    e->target->actionManagerSerial_ = 0;
    e->target->actionEntry_ = nullptr;
  }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  Entry* e = find(target);
  if (!e) {
    if (spare_.empty()) {
      e = new Entry{target, {}, paused};
    } else {  // an entry that went empty, with the memory of its action list
      e = spare_.back();
      spare_.pop_back();
      e->target = target;
      e->paused = paused;
    }
    entries_.push_back(e);
    index(target, e);
  }
  if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) return;
  if (std::all_of(e->actions.begin(), e->actions.end(), [](Action* a) { return a == nullptr; }))
    e->paused = paused;
  action->retain();
  e->actions.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  // The action may have finished and been dropped already: look it up by
  // identity instead of trusting its target pointer.
  for (Entry* e : entries_) {
    if (!e->target) continue;
    for (auto& slot : e->actions) {
      if (slot == action) {
        slot = nullptr;
        action->stop();
        action->release();
        if (!updating_) purgeEntry(e);
        return;
      }
    }
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Entry* e = find(target);
  if (!e) return;
  // Detach first: stop() may run code that adds actions to this target.
  std::vector<Action*> actions;
  actions.swap(e->actions);
  for (Action* a : actions) {
    if (!a) continue;
    a->stop();
    a->release();
  }
  // The list's memory goes back to the entry unless stop() ran new actions.
  if (e->target == target && e->actions.empty()) {
    actions.clear();
    e->actions.swap(actions);
  }
  if (!updating_) purgeEntry(e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Entry* e = find(target);
  if (!e) return;
  for (Action* a : e->actions) {
    if (a && a->getTag() == tag) {
      removeAction(a);
      return;
    }
  }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Entry* e = find(target);
  if (!e) return nullptr;
  for (Action* a : e->actions)
    if (a && a->getTag() == tag) return a;
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Entry* e = find(target);
  if (!e) return 0;
  return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
  if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::targetDestroyed(Node* target) {
  Entry* e = find(target);
  if (!e) return;
  removeAllActionsFromTarget(target);
  if (Entry* still = find(target)) {  // kept until the running pass ends
    unindex(still);
    still->target = nullptr;
  }
}

void ActionManager::purgeEntry(Entry* e) {
  e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
  if (!e->actions.empty() && e->target) return;
  unindex(e);
  entries_.erase(std::remove(entries_.begin(), entries_.end(), e), entries_.end());
  e->actions.clear();
  e->target = nullptr;
  if (spare_.size() < kMaxSpareEntries) spare_.push_back(e);
  else delete e;
}

void ActionManager::update(float dt) {
  updating_ = true;
  // Entries added during this pass wait for the next frame; so do actions
  // added to an entry while it is being stepped.
  const size_t entryCount = entries_.size();
  for (size_t ei = 0; ei < entryCount && ei < entries_.size(); ++ei) {
    Entry* e = entries_[ei];
    if (e->paused || !e->target) continue;
    RefPtr<Node> keepTarget(e->target);
    const size_t n = e->actions.size();
    for (size_t i = 0; i < n && i < e->actions.size(); ++i) {
      Action* a = e->actions[i];
      if (!a) continue;
      RefPtr<Action> keep(a);
      a->step(dt);
      if (i < e->actions.size() && e->actions[i] == a && a->isDone()) {
        e->actions[i] = nullptr;
        a->stop();
        a->release();
      }
      if (e->paused || !e->target) break;  // the callback paused or dropped the target
    }
  }
  updating_ = false;
  for (size_t i = entries_.size(); i-- > 0;) purgeEntry(entries_[i]);
}

}  // namespace eng
