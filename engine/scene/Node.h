#pragma once
// The scene-graph node. Positions are in the parent's space (design units,
// y up); rotation is in degrees, clockwise; children draw in order of local z,
// then order of arrival. A node holds a reference to each child.
//
// Game classes override some getters (getPosition, getScale): engine code
// reads the stored members (position_, scaleX_ ...) and never those virtuals.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Action;
class Scene;
class Renderer;
class Scheduler;
class ActionManager;

// Something attached to a node that follows its life (a physics body).
class NodeComponent : public Ref {
 public:
  virtual void onAttach(class Node* owner) {}
  virtual void onDetach(class Node* owner) {}
  virtual void onNodeEnter(class Node* owner) {}
  virtual void onNodeExit(class Node* owner) {}
};

// What a parent hands down while visiting its children.
struct VisitState {
  AffineTransform parentToWorld;
  uint8_t parentOpacity = 255;  // displayed opacity of the parent when it cascades, else 255
  Color3B parentColor = Color3B::WHITE;
};

class Node : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  Node();
  static Node* create();
  // Changes whenever a child is added or removed or a local z changes
  // anywhere (the touch dispatcher keeps its listener order until then).
  static uint64_t graphVersion();
  virtual bool init();
  ~Node() override;

  // --- hierarchy ---
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  virtual void removeChild(Node* child, bool cleanup = true);
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  Node* getParent() const { return parent_; }
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  // Takes the memory for `count` children at once (a node that gets a few
  // children right after it is made).
  void reserveChildren(size_t count) { children_.reserve(count); }
  // Direct children only; null when missing.
  Node* getChildByName(const std::string& name) const;
  Node* getChildByTag(int tag) const;
  // Follows "a/b/c" through direct children; null when any step is missing.
  Node* getChildByPath(const std::string& path) const;
  // The scene this node is in, or null.
  Scene* getScene() const;

  void setName(const std::string& n) { name_ = n; }
  const std::string& getName() const { return name_; }
  void setTag(int t) { tag_ = t; }
  int getTag() const { return tag_; }
  // The identifier a scene file gave the node; timelines bind to it.
  void setIdentifier(const std::string& id) { identifier_ = id; }
  const std::string& getIdentifier() const { return identifier_; }
  // Free slot for game data (not owned).
  void setUserData(void* p) { userData_ = p; }
  void* getUserData() const { return userData_; }

  // --- transform ---
  virtual void setPosition(const Vec2& p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  virtual const Vec2& getPosition() const { return position_; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }

  virtual void setRotation(float degrees);  // sets both rotation skews
  virtual float getRotation() const { return rotationX_; }
  void setRotationSkewX(float d);
  void setRotationSkewY(float d);
  float getRotationSkewX() const { return rotationX_; }
  float getRotationSkewY() const { return rotationY_; }

  virtual void setScale(float s);
  void setScale(float sx, float sy);
  void setScaleX(float s);
  void setScaleY(float s);
  virtual float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  void setSkewX(float d);
  void setSkewY(float d);
  float getSkewX() const { return skewX_; }
  float getSkewY() const { return skewY_; }

  void setAnchorPoint(const Vec2& a);
  const Vec2& getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
  // When set, the anchor does not shift the position (layers and scenes).
  void setIgnoreAnchorPointForPosition(bool b);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  virtual void setContentSize(const Size& s);
  const Size& getContentSize() const { return contentSize_; }

  // Parent-space rectangle of the content.
  Rect getBoundingBox() const;

  AffineTransform getNodeToParentTransform() const;
  // Kept between calls: worked out again only when this node or an ancestor
  // has changed its transform or its parent since (see getChainStamp).
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  // Relative to the anchor point.
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  // World position of the anchor point.
  Vec2 getWorldPosition() const { return convertToWorldSpaceAR(Vec2()); }
  // Rotation in world space (sum of rotations up the tree; skews ignored).
  float getWorldRotation() const;

  // --- order ---
  virtual void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZ_; }
  void setGlobalZOrder(float z) { globalZ_ = z; }
  float getGlobalZOrder() const { return globalZ_; }

  // --- look ---
  virtual void setVisible(bool v) { visible_ = v; }
  virtual bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  void setCascadeOpacityEnabled(bool b) { cascadeOpacity_ = b; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  virtual void setColor(const Color3B& c) { color_ = c; }
  const Color3B& getColor() const { return color_; }
  void setCascadeColorEnabled(bool b) { cascadeColor_ = b; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  // Opacity and colour as drawn: own value times the cascading ancestors'.
  uint8_t getDisplayedOpacity() const;
  Color3B getDisplayedColor() const;

  // --- life cycle ---
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops every action and timer of this node and (through removal with
  // cleanup) of its descendants.
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // --- scheduler: timers of this node are paused while it is not running ---
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt) {}
  // Repeating timer; the first call comes one interval after scheduling.
  // interval 0 = every frame. Scheduling an existing key replaces its interval.
  void schedule(std::function<void(float)> cb, float interval, const std::string& key);
  void schedule(std::function<void(float)> cb, const std::string& key) { schedule(std::move(cb), 0.f, key); }
  void scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  // Every timer and the per-frame update.
  void unscheduleAllCallbacks();

  // --- actions ---
  Action* runAction(Action* a);
  // Safe for an action that has already finished (no-op).
  void stopAction(Action* a);
  // This node's actions only (its timeline included), not the children's.
  void stopAllActions();
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // Pause / resume this node's timers and actions (entering and leaving do it).
  void pause();
  void resume();

  // --- components ---
  void setPhysicsBody(NodeComponent* body);
  template <class T = class PhysicsBody>
  T* getPhysicsBody() const { return static_cast<T*>(physicsBody_.get()); }

  // --- drawing ---
  virtual void visit(Renderer& r, const VisitState& parent);
  virtual void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
                    const Color3B& displayedColor) {}

  // Sort children by (local z, order of arrival) if needed.
  void sortAllChildren();

  // Called whenever the local transform changes (physics uses it to follow nodes).
  uint32_t getTransformVersion() const { return transformVersion_; }
  // Changes whenever this node or an ancestor changes its transform or its
  // parent; never the same for two different chains (a number handed out
  // once). Walks up the parents, comparing, without working out transforms.
  uint64_t getChainStamp() const;

 protected:
  // A node without children is in no other node's chain: only its own
  // stamp goes stale, and every other stamp checked at this epoch stays good.
  void markTransformDirty() {
    ++transformVersion_;
    if (children_.empty()) chainEpoch_ = 0;  // no epoch is 0
    else ++transformEpoch_;
  }
  // Sets one field of the transform; a value the node already has changes nothing.
  template <class T>
  void setTransformField(T& field, const T& value) {
    if (field == value) return;
    field = value;
    markTransformDirty();
  }
  void insertChild(Node* child, int z);
  void detachChild(Node* child, size_t index, bool cleanup);
  void childrenEnter();

  // Stored transform: engine code reads these, never the virtual getters.
  Vec2 position_;
  float rotationX_ = 0, rotationY_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  float skewX_ = 0, skewY_ = 0;
  Vec2 anchor_;
  Size contentSize_;
  bool ignoreAnchor_ = false;

  int localZ_ = 0;
  float globalZ_ = 0;
  uint32_t orderOfArrival_ = 0;
  bool reorderDirty_ = false;

  bool visible_ = true;
  uint8_t opacity_ = 255;
  bool cascadeOpacity_ = false;
  Color3B color_ = Color3B::WHITE;
  bool cascadeColor_ = false;

  bool running_ = false;
  std::string name_;
  std::string identifier_;
  int tag_ = INVALID_TAG;
  void* userData_ = nullptr;

  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  RefPtr<NodeComponent> physicsBody_;
  uint32_t transformVersion_ = 0;
  // getNodeToParentTransform of transformVersion_ == cachedVersion_: every
  // write of the fields above goes through markTransformDirty.
  mutable AffineTransform cachedLocal_;
  mutable uint32_t cachedVersion_ = UINT32_MAX;
  // The chain stamp, with what it was handed out for: this node's transform
  // version and the parent's stamp (0 without a parent).
  mutable uint64_t chainStamp_ = 0;
  mutable uint64_t chainParentStamp_ = 0;
  mutable uint32_t chainVersion_ = UINT32_MAX;
  // Bumped by every change of the transform of a node with children, and of
  // any node's parent: a stamp checked at the present epoch is still good
  // without walking up again (a childless node that moves clears its own).
  static inline uint64_t transformEpoch_ = 1;
  mutable uint64_t chainEpoch_ = 0;
  // The world transform and its inverse, of the chain stamp they were worked out at.
  mutable AffineTransform cachedWorld_, cachedWorldInverse_;
  mutable uint64_t worldStamp_ = 0, inverseStamp_ = 0;

 private:
  friend class ActionManager;
  void setParent(Node* p) {
    parent_ = p;
    ++transformEpoch_;
  }
  // The action manager's record of this node's actions, kept here instead of
  // in a hash map: the serial of the manager that wrote it (a slot of a manager
  // that is gone counts as empty) and its entry. Only ActionManager reads it.
  uint64_t actionManagerSerial_ = 0;
  void* actionEntry_ = nullptr;
};

}  // namespace eng
