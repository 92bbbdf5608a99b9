/*
 * Keeps a Box2D world in step with the bodies and joints added to it and holds back changes while
 * it is locked. Adding and removing go through run, which acts at once or queues the change in
 * deferred_ until applyDeferred. Membership in bodies_ and joints_ is recorded first and the Box2D
 * object follows, so a body may be listed before it is simulated, and a joint waits in joints_
 * until both its bodies are.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/ContactRouter.h"

namespace eng {

using namespace b2conv;

namespace {
// Changes that keep asking for more changes are cut off here.
constexpr size_t kMaxDeferred = 100000;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Bodies of nodes that were already running before the world existed.
void adoptRunningBodies(Node* n) {
  if (auto* b = n->getPhysicsBody(); b && n->isRunning()) b->onNodeEnter(n);
  for (Node* c : n->getChildren()) adoptRunningBodies(c);
}
}  // namespace

PhysicsWorld::PhysicsWorld() : world_(new b2World(toB2(kDefaultGravity))), router_(new ContactRouter(this)) {
  world_->SetAllowSleeping(false);
  world_->SetContactFilter(router_.get());
  world_->SetContactListener(router_.get());
  world_->SetDestructionListener(router_.get());
}

PhysicsWorld* PhysicsWorld::create(Scene* scene) {
  auto* w = new PhysicsWorld();
  w->autorelease();
  if (scene) {
    scene->setExtension(w);
    adoptRunningBodies(scene);
  }
  return w;
}

PhysicsWorld::~PhysicsWorld() {
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  for (auto& b : bodies_) b->forgetWorld();
  for (auto& j : joints_) {
    // Someone else may still hold the joint, and its b2_ would dangle once world_ frees the Box2D
    // joint.
    j->b2_ = nullptr;
    j->world_ = nullptr;
  }
  deferred_.clear();
  // Members die in reverse order of declaration, so router_ would go before world_; the reset ends
  // the Box2D world while its contact filter still exists.
  world_.reset();
}

void PhysicsWorld::setGravity(const Vec2& g) {
  if (!isFinite(g)) {
    logError("physics: gravity (%g, %g) is not finite; refused", g.x, g.y);
    return;
  }
  world_->SetGravity(toB2(g));
}
Vec2 PhysicsWorld::getGravity() const { return fromB2(world_->GetGravity()); }

bool PhysicsWorld::isLocked() const { return applying_ > 0 || world_->IsLocked(); }

void PhysicsWorld::run(Ref* keep, std::function<void()> op) {
  if (isLocked()) {
    deferred_.push_back({keep, std::move(op)});
    return;
  }
  RefPtr<Ref> hold(keep);
  // With applying_ raised, a run called from inside op is queued instead of nested, and the
  // applyDeferred below picks it up.
  ++applying_;
  op();
  --applying_;
  applyDeferred();
}

void PhysicsWorld::applyDeferred() {
  if (isLocked() || deferred_.empty()) return;
  ++applying_;
  for (size_t i = 0; i < deferred_.size(); ++i) {
    // Entries 0 to 99999 run; reaching index 100000 ends the loop.
    if (i == kMaxDeferred) {
      logError("physics: more than %zu world changes in one step; the rest are dropped", kMaxDeferred);
      break;
    }
    // Moved out first, because a push_back during the call may reallocate deferred_ under the
    // running function.
    auto op = std::move(deferred_[i].op);
    op();  // may queue more at the end
  }
  deferred_.clear();
  --applying_;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::addBody(PhysicsBody* b) {
  if (!b) return;
  if (b->world_ && b->world_ != this) {
    logWarn("physics: a body cannot be in two worlds; it stays in its first");
    return;
  }
  if (b->world_ != this) bodies_.emplace_back(b);
  b->world_ = this;
  // Cancels a removal still in the queue: after remove then add in a locked phase, the removal
  // returns early and the add finds b2_ set, so the Box2D body is kept.
  b->removing_ = false;
  run(b, [this, b] {
    if (b->world_ == this && !b->removing_ && !b->b2_) b->createIn(world_.get());
  });
}

void PhysicsWorld::removeBody(PhysicsBody* b) {
  if (!b || b->world_ != this) return;
  b->removing_ = true;  // no callback names it from now on
  run(b, [this, b] {
    if (!b->removing_) return;  // added again meanwhile
    RefPtr<PhysicsBody> keep(b);
    if (b->b2_) b->destroyIn(world_.get());  // ends its joints too
    b->world_ = nullptr;
    b->removing_ = false;
    auto it = std::find(bodies_.begin(), bodies_.end(), keep);
    if (it != bodies_.end()) bodies_.erase(it);
    dropEndedJoints();
  });
}

void PhysicsWorld::addJoint(PhysicsJoint* j) {
  if (!j || j->world_ || j->ended_) return;
  j->world_ = this;
  joints_.emplace_back(j);
  run(j, [this] { makeWaitingJoints(); });
}

void PhysicsWorld::removeJoint(PhysicsJoint* j) {
  if (!j || j->world_ != this) return;
  run(j, [this, j] {
    if (j->b2_) world_->DestroyJoint(j->b2_);
    // DestroyJoint does not call Box2D's destruction listener, which hears only of joints that die
    // with a body, so the end is recorded here.
    jointEnded(j);
    dropEndedJoints();
  });
}

void PhysicsWorld::jointEnded(PhysicsJoint* j) {
  j->b2_ = nullptr;
  j->ended_ = true;
}

void PhysicsWorld::makeWaitingJoints() {
  for (auto& j : joints_) {
    if (j->b2_ || j->ended_) continue;
    // A body that is neither in this world nor on a node will never come.
    auto gone = [this](PhysicsBody* p) { return p->world_ != this && !p->getNode(); };
    PhysicsBody *a = j->getBodyA(), *b = j->getBodyB();
    if (gone(a) || gone(b)) {
      j->ended_ = true;
    } else if (a->isInSimulation() && b->isInSimulation()) {
      j->b2_ = j->createIn(world_.get());
    }
  }
  dropEndedJoints();
}

void PhysicsWorld::dropEndedJoints() {
  // world_ is cleared before the erase, which may release the last reference to the joint.
  for (auto& j : joints_)
    if (j->ended_) j->world_ = nullptr;
  joints_.erase(std::remove_if(joints_.begin(), joints_.end(), [](auto& j) { return j->ended_; }), joints_.end());
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::step(Scene*, float dt) {
  // Written this way round so that NaN is refused along with zero and negative steps.
  if (!(dt > 0)) return;
  dt = std::min(dt, kMaxPhysicsStep);
  RefPtr<PhysicsWorld> keep(this);
  applyDeferred();
  ++applying_;
  makeWaitingJoints();
  // By index, since addBody can extend bodies_ at once even while locked; removals wait in the
  // queue.
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i]->isInSimulation()) bodies_[i]->beforeStep();
  --applying_;

  router_->stepStarts();
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  router_->stepEnds();
  // Comes before the afterStep loop, so a body removed in a contact callback has already left
  // bodies_ by then.
  applyDeferred();

  ++applying_;
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i]->isInSimulation()) bodies_[i]->afterStep(dt);
  --applying_;
  applyDeferred();
}

}  // namespace eng
