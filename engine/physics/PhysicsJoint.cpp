#include "engine/physics/PhysicsJoint.h"

#include "engine/core/Log.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using namespace b2conv;

void PhysicsJoint::removeFromWorld() {
  if (world_) world_->removeJoint(this);
}

PhysicsJointFixed* PhysicsJointFixed::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchor) {
  if (!a || !b || a == b) return nullptr;
  auto* j = new PhysicsJointFixed();
  j->a_ = a;
  j->b_ = b;
  const float angleA = a->getRotation(), angleB = b->getRotation();
  j->localA_ = (anchor - a->getPosition()).rotated(-angleA);
  j->localB_ = (anchor - b->getPosition()).rotated(-angleB);
  j->referenceAngle_ = angleB - angleA;
  j->autorelease();
  if (!isFinite(j->localA_) || !isFinite(j->localB_) || !std::isfinite(j->referenceAngle_)) {
    logError("physics: fixed joint at (%g, %g) is not finite; refused", anchor.x, anchor.y);
    return nullptr;
  }
  return j;
}

b2Joint* PhysicsJointFixed::createIn(b2World* w) {
  b2WeldJointDef def;
  def.bodyA = a_->b2();
  def.bodyB = b_->b2();
  def.localAnchorA = toB2(localA_);
  def.localAnchorB = toB2(localB_);
  def.referenceAngle = referenceAngle_;
  def.collideConnected = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<PhysicsJoint*>(this));
  return w->CreateJoint(&def);
}

}  // namespace eng
