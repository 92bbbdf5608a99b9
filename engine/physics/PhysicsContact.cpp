/*
 * Forwards friction and restitution calls straight to the wrapped b2Contact, which must still be
 * alive, and makes contact listeners that are autoreleased, so a caller that wants to keep one
 * must retain it.
 */
#include "engine/physics/PhysicsContact.h"

#include <box2d/box2d.h>

namespace eng {

float PhysicsContactPreSolve::getRestitution() const { return c_->GetRestitution(); }
float PhysicsContactPreSolve::getFriction() const { return c_->GetFriction(); }
void PhysicsContactPreSolve::setRestitution(float r) { c_->SetRestitution(r); }
void PhysicsContactPreSolve::setFriction(float f) { c_->SetFriction(f); }
float PhysicsContactPostSolve::getRestitution() const { return c_->GetRestitution(); }
float PhysicsContactPostSolve::getFriction() const { return c_->GetFriction(); }

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
  auto* l = new EventListenerPhysicsContact();
  l->autorelease();
  return l;
}

}  // namespace eng
