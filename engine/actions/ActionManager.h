#pragma once
// Steps every running action once per frame, target by target in the order
// the targets got their first action, actions in the order they were run.
// Paused targets (not running nodes) are skipped. A node's entry is found
// through a slot on the node (one manager keeps a node's actions at a time).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeAllActionsFromTarget(Node* target);
  // The node is being destroyed: drop its actions and forget it.
  void targetDestroyed(Node* target);
  void removeActionByTag(int tag, Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  void update(float dt);

 private:
  struct Entry {
    Node* target;
    std::vector<Action*> actions;  // retained
    bool paused = false;
  };
  std::vector<Entry*> entries_;
  uint64_t serial_;  // written into the slots of this manager's targets
  // Entries whose target ran out of actions, kept for the next target so
  // that a node starting an action again does not allocate its list anew.
  static constexpr size_t kMaxSpareEntries = 64;
  std::vector<Entry*> spare_;
  bool updating_ = false;
  Entry* find(const Node* t) const;
  void index(Node* t, Entry* e);
  void unindex(Entry* e);
  void purgeEntry(Entry* e);
};

}  // namespace eng
