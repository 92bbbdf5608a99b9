/*
 * Freezes the relative pose of two bodies as a weld. Anchoring turns a world point and both
 * bodies' current poses into local anchors and a reference angle. createIn later passes those
 * stored values to Box2D, so bodies that move in between are still welded as they lay at
 * anchoring.
 */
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
  j->autorelease();
  return j->anchorAt(anchor) ? j : nullptr;
}

bool PhysicsJointFixed::anchorAt(const Vec2& anchor) {
  const float angleA = a_->getRotation(), angleB = b_->getRotation();
  // A body at (10, 0) turned a quarter counter-clockwise, with the anchor at (10, 5), gets the
  // local anchor (5, 0).
  const Vec2 localA = (anchor - a_->getPosition()).rotated(-angleA);
  const Vec2 localB = (anchor - b_->getPosition()).rotated(-angleB);
  const float reference = angleB - angleA;
  // Checked before any member is written, so a refused reweld keeps the old anchors and angle.
  if (!isFinite(localA) || !isFinite(localB) || !std::isfinite(reference)) {
    logError("physics: fixed joint at (%g, %g) is not finite; refused", anchor.x, anchor.y);
    return false;
  }
  localA_ = localA;
  localB_ = localB;
  referenceAngle_ = reference;
  return true;
}

bool PhysicsJointFixed::reweld(const Vec2& anchor) {
  if (world_ || b2_ || !anchorAt(anchor)) return false;
  ended_ = false;
  return true;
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
