#pragma once
// Contacts as the contact listener sees them, and the listener itself.
//
// A pair of bodies is reported when their collision rows say so (see
// pairRule). Begin comes once when the pair starts touching (or becomes
// reported while touching), separate once when it stops (or stops being
// reported, or one body is disabled) - only after a delivered begin. A pair
// that is reported but does not collide passes through. No callback names a
// body whose node has left the world. World changes made inside callbacks
// wait for the end of the step.
#include <functional>

#include "engine/director/EventDispatcher.h"
#include "engine/physics/PhysicsShape.h"

class b2Contact;

namespace eng {

class PhysicsContact {
 public:
  PhysicsContact(PhysicsShape* a, PhysicsShape* b) : a_(a), b_(b) {}
  PhysicsShape* getShapeA() const { return a_; }
  PhysicsShape* getShapeB() const { return b_; }

 private:
  PhysicsShape* a_;
  PhysicsShape* b_;
};

// Lets pre-solve tune one step of one touching shape pair.
class PhysicsContactPreSolve {
 public:
  explicit PhysicsContactPreSolve(b2Contact* c) : c_(c) {}
  float getRestitution() const;
  float getFriction() const;
  void setRestitution(float r);
  void setFriction(float f);

 private:
  b2Contact* c_;
};

class PhysicsContactPostSolve {
 public:
  explicit PhysicsContactPostSolve(b2Contact* c) : c_(c) {}
  float getRestitution() const;
  float getFriction() const;

 private:
  b2Contact* c_;
};

class EventListenerPhysicsContact : public EventListenerCustom {
 public:
  static constexpr const char* kEventName = "physics.contact";
  static EventListenerPhysicsContact* create();

  // false: the pair does not push each other until it separates.
  std::function<bool(PhysicsContact&)> onContactBegin;
  // false: this step's push is skipped.
  std::function<bool(PhysicsContact&, PhysicsContactPreSolve&)> onContactPreSolve;
  std::function<void(PhysicsContact&, const PhysicsContactPostSolve&)> onContactPostSolve;
  std::function<void(PhysicsContact&)> onContactSeparate;

 private:
  EventListenerPhysicsContact() : EventListenerCustom(kEventName) {}
};

}  // namespace eng
