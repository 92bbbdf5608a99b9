#pragma once
// Joints between two bodies, added to a world. A joint waits until both its
// bodies are simulated, and ends when either leaves the world.
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsBody.h"

class b2Joint;
class b2World;

namespace eng {

class PhysicsJoint : public Ref {
 public:
  PhysicsBody* getBodyA() const { return a_.get(); }
  PhysicsBody* getBodyB() const { return b_.get(); }
  PhysicsWorld* getWorld() const { return world_; }
  // Simulated now.
  bool isActive() const { return b2_ != nullptr; }
  void removeFromWorld();

  // Internal to the physics layer.
  virtual b2Joint* createIn(b2World* w) = 0;
  b2Joint* b2() const { return b2_; }

 protected:
  friend class PhysicsWorld;
  PhysicsJoint() = default;
  RefPtr<PhysicsBody> a_, b_;
  PhysicsWorld* world_ = nullptr;
  b2Joint* b2_ = nullptr;
  bool ended_ = false;  // a body left: the joint never comes back
};

// Welds two bodies rigidly at a world point, as they lie when it is made.
class PhysicsJointFixed : public PhysicsJoint {
 public:
  static PhysicsJointFixed* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& worldAnchor);
  b2Joint* createIn(b2World* w) override;
  // Welds the same two bodies again, as they lie now, at a world point: a
  // joint that ended (or never joined a world) can then be added again as a
  // new one. False, and nothing changed, while it is in a world or the point
  // is not finite.
  bool reweld(const Vec2& worldAnchor);

 private:
  PhysicsJointFixed() = default;
  bool anchorAt(const Vec2& worldAnchor);
  Vec2 localA_, localB_;  // anchor in each body's frame, design units
  float referenceAngle_ = 0;
};

}  // namespace eng
