/*
 * Keeps a tree of nodes: who holds whom, the order siblings are drawn in, where each node stands
 * and whether it is running. A parent's list holds a reference to each child, and joining or
 * leaving a running tree passes down through the enter and exit callbacks, which also resume or
 * pause timers and actions. Local, world and inverse transforms are worked out on demand and kept
 * until a version or stamp no longer matches. Drawing goes from the root down, handing on the
 * world transform, opacity and colour, and sorts a child list just before use if its order has
 * changed.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
// One counter for all nodes, used to break ties between siblings of equal z: the lower number is
// drawn first.
uint32_t g_orderOfArrival = 1;
}

Node::Node() = default;

Node* Node::create() { return createAndInit<Node>(); }

bool Node::init() { return true; }

// The list holds one reference to each child, given back here. The parent pointer is cleared
// first, because a child that someone else still holds lives on and must not point at a destroyed
// node. Timers, actions and listeners registered for this node go too, if there is a director.
Node::~Node() {
  for (Node* c : children_) {
    c->setParent(nullptr);
    c->release();
  }
  children_.clear();
  if (Director* d = Director::current()) {
    d->getScheduler().unscheduleAllForTarget(this);
    d->getActionManager().targetDestroyed(this);
    d->getEventDispatcher().removeEventListenersForTarget(this);
  }
  if (physicsBody_) physicsBody_->onDetach(this);
}

// ---------------------------------------------------------------- hierarchy

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
  if (!child) return;
  child->tag_ = tag;
  addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (!child) return;
  child->name_ = name;
  addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
  if (!child || child == this) return;
  if (child->parent_) {
    // A node has one parent; adding it twice is a programming error the
    // engine refuses rather than corrupting both trees.
    return;
  }
  // This reference belongs to the child list; detachChild or the destructor gives it back. The
  // child is in the list and knows its parent before it enters, so its callbacks already see the
  // finished tree.
  child->retain();
  insertChild(child, localZOrder);
  child->setParent(this);
  // Under a parent that is not running the child just waits: the parent's own onEnter will reach
  // it through the list.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

namespace {
// Goes up with every insertion, detachment and z change in any tree. Comparing it with a number
// kept earlier tells that some child list may have changed, but not which one.
uint64_t g_graphVersion = 0;

// The children lists held while their callbacks run (a callback may add or
// remove children, or drop the last reference to one): one stack for every
// level of every walk, so that it keeps its memory. Each walk pushes its
// children above what is there and pops them again one by one, so a node
// destroyed by the pop may start walks of its own.
class ChildWalk {
 public:
  // The base marks where this walk's share begins. If an outer walk holds three children in slots
  // 0 to 2, a nested one over two children has base 3 and end 5, and its destructor cuts the stack
  // back to 3.
  explicit ChildWalk(const std::vector<Node*>& children) : base_(stack().size()) {
    stack().insert(stack().end(), children.begin(), children.end());
    end_ = stack().size();
  }
  ~ChildWalk() {
    auto& st = stack();
    while (st.size() > base_) {
      // Moved out before the pop, so that the reference is dropped at the end of the loop body,
      // when the vector is whole again. A node destroyed at that point can push and pop its own
      // children without disturbing a pop in progress.
      RefPtr<Node> last = std::move(st.back());
      st.pop_back();
    }
  }
  ChildWalk(const ChildWalk&) = delete;
  ChildWalk& operator=(const ChildWalk&) = delete;
  size_t size() const { return end_ - base_; }
  Node* operator[](size_t i) const { return stack()[base_ + i].get(); }  // by index: nested walks may move the stack

 private:
  static std::vector<RefPtr<Node>>& stack() {
    static std::vector<RefPtr<Node>> s;
    return s;
  }
  size_t base_, end_ = 0;
};
}

uint64_t Node::graphVersion() { return g_graphVersion; }

void Node::insertChild(Node* child, int z) {
  ++g_graphVersion;
  child->localZ_ = z;
  child->orderOfArrival_ = g_orderOfArrival++;
  children_.push_back(child);
  // The child goes to the end whatever its z; the sort is put off until the next visit, so adding
  // many children costs one sort.
  reorderDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(child, size_t(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t, bool cleanup) {
  // Keeps the child alive through its callbacks and past the release below, which may give back
  // the last other reference.
  RefPtr<Node> keep(child);
  if (running_ && child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The callbacks above may have changed the child list: find it again.
  auto it = std::find(children_.begin(), children_.end(), child);
  // A callback that removed the child itself has already released the list's reference; going on
  // would release it twice.
  if (it == children_.end()) return;
  children_.erase(it);
  ++g_graphVersion;
  child->setParent(nullptr);
  child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Works on a held copy of the list, since each removal shortens the real one. A child that an
  // earlier callback already took out is simply not found by removeChild, and one added by a
  // callback stays.
  ChildWalk walk(children_);
  for (size_t i = 0; i < walk.size(); ++i) removeChild(walk[i], cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Node* Node::getChildByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

Node* Node::getChildByPath(const std::string& path) const {
  const Node* n = this;
  size_t start = 0;
  while (n && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Empty parts are skipped, so "/a//b" finds the same node as "a/b". A missing name makes n
    // null and ends the loop; a path with no names at all leaves n at this node, which is returned
    // as null.
    if (!part.empty()) n = n->getChildByName(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Node*>(n == this ? nullptr : n);
}

Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  // Null when the topmost node is not a Scene, as in a tree that has not been put into one.
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---------------------------------------------------------------- transform

void Node::setPosition(const Vec2& p) { setTransformField(position_, p); }

// Setting a value the node already has changes nothing (timelines pose every
// frame): the transform stays as it was computed.
void Node::setRotation(float d) {
  if (rotationX_ == d && rotationY_ == d) return;
  rotationX_ = rotationY_ = d;
  markTransformDirty();
}
void Node::setRotationSkewX(float d) { setTransformField(rotationX_, d); }
void Node::setRotationSkewY(float d) { setTransformField(rotationY_, d); }
void Node::setScale(float s) { setScale(s, s); }
void Node::setScale(float sx, float sy) {
  if (scaleX_ == sx && scaleY_ == sy) return;
  scaleX_ = sx;
  scaleY_ = sy;
  markTransformDirty();
}
void Node::setScaleX(float s) { setScale(s, scaleY_); }
void Node::setScaleY(float s) { setScale(scaleX_, s); }
void Node::setSkewX(float d) { setTransformField(skewX_, d); }
void Node::setSkewY(float d) { setTransformField(skewY_, d); }
void Node::setAnchorPoint(const Vec2& a) { setTransformField(anchor_, a); }
void Node::setIgnoreAnchorPointForPosition(bool b) { setTransformField(ignoreAnchor_, b); }
void Node::setContentSize(const Size& s) { setTransformField(contentSize_, s); }

AffineTransform Node::getNodeToParentTransform() const {
  if (cachedVersion_ == transformVersion_) return cachedLocal_;
  // Rotation is clockwise in degrees; rotation skews let x and y axes turn apart.
  const float rx = -degToRad(rotationX_), ry = -degToRad(rotationY_);
  AffineTransform rs;
  rs.a = std::cos(ry) * scaleX_;
  rs.b = std::sin(ry) * scaleX_;
  rs.c = -std::sin(rx) * scaleY_;
  rs.d = std::cos(rx) * scaleY_;
  if (skewX_ != 0 || skewY_ != 0) {
    AffineTransform sk;
    sk.b = std::tan(degToRad(skewY_));
    sk.c = std::tan(degToRad(skewX_));
    rs = rs * sk;
  }
  const Vec2 ap = getAnchorPointInPoints();
  Vec2 pos = position_;
  // Puts the node's origin corner, not its anchor, at the position when there is no rotation,
  // scale or skew. With position (10, 10) and an anchor point of (50, 25), tx is 10 + 50 - 50 =
  // 10; without this line it is -40. Rotation and scale still work about the anchor.
  if (ignoreAnchor_) pos += ap;
  // T(pos) * RS * T(-anchor)
  Vec2 off = rs.applyVector(-ap);
  rs.tx = pos.x + off.x;
  rs.ty = pos.y + off.y;
  cachedLocal_ = rs;
  cachedVersion_ = transformVersion_;
  return rs;
}

uint64_t Node::getChainStamp() const {
  if (chainEpoch_ == transformEpoch_) return chainStamp_;  // nothing has moved since
  static uint64_t lastStamp = 0;
  const uint64_t parentStamp = parent_ ? parent_->getChainStamp() : 0;
  // Stamps come from one counter shared by all nodes, so a new one differs from every earlier one,
  // and 0 means none yet. A change travels down by comparison: if a grandparent's stamp goes from
  // 7 to 12, the parent sees the difference and takes 13, and this node then takes 14.
  if (chainStamp_ == 0 || chainVersion_ != transformVersion_ || chainParentStamp_ != parentStamp) {
    chainStamp_ = ++lastStamp;
    chainVersion_ = transformVersion_;
    chainParentStamp_ = parentStamp;
  }
  chainEpoch_ = transformEpoch_;
  return chainStamp_;
}

AffineTransform Node::getNodeToWorldTransform() const {
  const uint64_t stamp = getChainStamp();
  if (worldStamp_ == stamp) return cachedWorld_;
  // Multiplied from the node up (drawing goes from the root down): the
  // physics reads these figures, and another order would move bodies by a
  // rounding error.
  AffineTransform t = getNodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  cachedWorld_ = t;
  worldStamp_ = stamp;
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
  const uint64_t stamp = getChainStamp();
  // The inverse has a stamp of its own because it is computed only when asked for, and so may be
  // older than the cached world transform.
  if (inverseStamp_ == stamp) return cachedWorldInverse_;
  cachedWorldInverse_ = getNodeToWorldTransform().inverse();
  inverseStamp_ = stamp;
  return cachedWorldInverse_;
}
Vec2 Node::convertToWorldSpace(const Vec2& p) const { return getNodeToWorldTransform().apply(p); }
Vec2 Node::convertToNodeSpace(const Vec2& p) const { return getWorldToNodeTransform().apply(p); }
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& p) const { return convertToNodeSpace(p) - getAnchorPointInPoints(); }

float Node::getWorldRotation() const {
  float r = 0;
  // Adds up the rotationX_ angles alone, in degrees and without wrapping: 270 under a parent at
  // 180 gives 450. Scale, skew and a differing rotationY_ have no part in it.
  for (const Node* n = this; n; n = n->parent_) r += n->rotationX_;
  return r;
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---------------------------------------------------------------- order and look

void Node::setLocalZOrder(int z) {
  ++g_graphVersion;
  localZ_ = z;
  // A fresh arrival number puts the node after its siblings of the same z, even when z itself
  // stays as it was.
  orderOfArrival_ = g_orderOfArrival++;
  if (parent_) parent_->reorderDirty_ = true;
}

void Node::sortAllChildren() {
  if (!reorderDirty_) return;
  auto before = [](const Node* a, const Node* b) {
    if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  };
  // Mostly one child has come or changed its z: a stable insertion sort, in
  // place (std::stable_sort takes a buffer from the heap on every call).
  if (children_.size() <= 256) {
    // A new child at the end moves only past those it must precede: with z values 0, 0, 5 and a
    // new 0, it passes the 5 and stops. Long lists go to the library sort, because a badly mixed
    // one would take quadratic time here.
    for (size_t i = 1; i < children_.size(); ++i) {
      Node* n = children_[i];
      size_t j = i;
      for (; j > 0 && before(n, children_[j - 1]); --j) children_[j] = children_[j - 1];
      children_[j] = n;
    }
  } else {
    std::stable_sort(children_.begin(), children_.end(), before);
  }
  reorderDirty_ = false;
}

uint8_t Node::getDisplayedOpacity() const {
  unsigned o = opacity_;
  // Goes up only as far as parents cascade, and rounds down at each level: 128 under a displayed
  // 128 gives 16384 / 255 = 64. The visit below reaches the same figure from the top down.
  if (parent_ && parent_->cascadeOpacity_) o = o * parent_->getDisplayedOpacity() / 255;
  return uint8_t(o);
}

Color3B Node::getDisplayedColor() const {
  if (!(parent_ && parent_->cascadeColor_)) return color_;
  Color3B p = parent_->getDisplayedColor();
  return Color3B(uint8_t(color_.r * p.r / 255), uint8_t(color_.g * p.g / 255), uint8_t(color_.b * p.b / 255));
}

// ---------------------------------------------------------------- life cycle

void Node::onEnter() {
  ChildWalk walk(children_);
  for (size_t i = 0; i < walk.size(); ++i) {
    Node* c = walk[i];
    // An earlier sibling's callback may have moved this child elsewhere or already made it enter;
    // the test keeps it from entering twice.
    if (c->parent_ == this && !c->running_) c->onEnter();
  }
  running_ = true;
  // Timers and actions added while the node was not running were registered as paused; this is
  // what starts them.
  resume();
  if (physicsBody_) physicsBody_->onNodeEnter(this);
}

void Node::onEnterTransitionDidFinish() {
  ChildWalk walk(children_);
  for (size_t i = 0; i < walk.size(); ++i) {
    Node* c = walk[i];
    if (c->parent_ == this) c->onEnterTransitionDidFinish();
  }
}

void Node::onExitTransitionDidStart() {
  ChildWalk walk(children_);
  for (size_t i = 0; i < walk.size(); ++i) {
    Node* c = walk[i];
    if (c->parent_ == this) c->onExitTransitionDidStart();
  }
}

void Node::onExit() {
  // The node stops before its children do, the reverse of onEnter, where the children come first.
  // Timers and actions are only paused here, so a node removed without cleanup takes them up again
  // when it next enters.
  pause();
  running_ = false;
  if (physicsBody_) physicsBody_->onNodeExit(this);
  ChildWalk walk(children_);
  for (size_t i = 0; i < walk.size(); ++i) {
    Node* c = walk[i];
    if (c->parent_ == this && c->running_) c->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  if (Director* d = Director::current()) d->getEventDispatcher().removeEventListenersForTarget(this);
  ChildWalk walk(children_);
  for (size_t i = 0; i < walk.size(); ++i) walk[i]->cleanup();
}

// ---------------------------------------------------------------- scheduler

void Node::scheduleUpdate() {
  // The callback holds a plain pointer to the node and no reference, so it must be gone before the
  // node is; the destructor unschedules everything registered for it.
  Director::instance().getScheduler().scheduleUpdate(this, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() { Director::instance().getScheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> cb, float interval, const std::string& key) {
  Director::instance().getScheduler().schedule(std::move(cb), this, interval, Scheduler::REPEAT_FOREVER, 0.f,
                                               !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key) {
  Director::instance().getScheduler().scheduleOnce(std::move(cb), this, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { Director::instance().getScheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
  return Director::instance().getScheduler().isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() { Director::instance().getScheduler().unscheduleAllForTarget(this); }

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* a) {
  if (!a) return nullptr;
  Director::instance().getActionManager().addAction(a, this, !running_);
  return a;
}

void Node::stopAction(Action* a) { Director::instance().getActionManager().removeAction(a); }
void Node::stopAllActions() { Director::instance().getActionManager().removeAllActionsFromTarget(this); }
void Node::stopActionByTag(int tag) { Director::instance().getActionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return Director::instance().getActionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
  return Director::instance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::pause() {
  Director::instance().getScheduler().pauseTarget(this);
  Director::instance().getActionManager().pauseTarget(this);
}

void Node::resume() {
  Director::instance().getScheduler().resumeTarget(this);
  Director::instance().getActionManager().resumeTarget(this);
}

// ---------------------------------------------------------------- components

void Node::setPhysicsBody(NodeComponent* body) {
  if (physicsBody_.get() == body) return;
  // Holds the old body until its onDetach has run, as the assignment below may drop the last other
  // reference to it.
  RefPtr<NodeComponent> old = physicsBody_;
  physicsBody_ = body;
  if (old) old->onDetach(this);
  if (body) {
    body->onAttach(this);
    // A body set on a running node has missed onEnter, so it is told here.
    if (running_) body->onNodeEnter(this);
  }
}

// ---------------------------------------------------------------- drawing

void Node::visit(Renderer& r, const VisitState& parent) {
  if (!visible_) return;
  const AffineTransform world = parent.parentToWorld * getNodeToParentTransform();
  const uint8_t opacity = uint8_t(unsigned(opacity_) * parent.parentOpacity / 255);
  const Color3B& pc = parent.parentColor;
  const Color3B color(uint8_t(color_.r * pc.r / 255), uint8_t(color_.g * pc.g / 255), uint8_t(color_.b * pc.b / 255));

  VisitState mine;
  mine.parentToWorld = world;
  // Without cascading the children start again from full opacity, and whatever this node inherited
  // stops here too. The colour below follows the same rule with white.
  mine.parentOpacity = cascadeOpacity_ ? opacity : 255;
  mine.parentColor = cascadeColor_ ? color : Color3B::WHITE;

  sortAllChildren();
  size_t i = 0;
  // Children with negative z are drawn behind the node and the rest in front: with z values -1, 0
  // and 2 the order is -1, the node, 0, 2. This relies on the sort above, since the first loop
  // stops at the first z that is not negative and the second carries on from there.
  for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(r, mine);
  draw(r, world, opacity, color);
  for (; i < children_.size(); ++i) children_[i]->visit(r, mine);
}

}  // namespace eng
