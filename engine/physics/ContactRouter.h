#pragma once
// Box2D's filter and listener for one world (internal to the physics layer).
//
// Box2D keeps one contact per pair of fixtures; the game thinks in pairs of
// bodies. The router counts the touching fixture pairs of each body pair and
// turns them into one begin and one separate, delivered only for pairs the
// collision rows report. The filter lets a fixture pair exist when it either
// collides or reports; pre-solve switches off the push of pairs that only
// report. Pre-solve also notices a pair whose reporting changed while it kept
// touching (new collision rows) and sends the begin or separate it owes.
#include <box2d/box2d.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/physics/PhysicsContact.h"

namespace eng {

class PhysicsWorld;
class PhysicsBody;
class PhysicsShape;

class ContactRouter : public b2ContactFilter, public b2ContactListener, public b2DestructionListener {
 public:
  explicit ContactRouter(PhysicsWorld* world) : world_(world) {
    pairs_.reserve(64);
    listeners_.reserve(16);
    scratch_.reserve(16);
  }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
  void PreSolve(b2Contact* c, const b2Manifold* oldManifold) override;
  void PostSolve(b2Contact* c, const b2ContactImpulse* impulse) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

  // During Box2D's step the listeners are looked up once; outside it, for
  // every delivery.
  void stepStarts() { caching_ = true; cached_ = false; }
  void stepEnds() { caching_ = false; listeners_.clear(); }

 private:
  struct Pair {
    int touching = 0;    // fixture contacts of the two bodies that touch
    bool begun = false;  // begin delivered, separate owed
    bool solve = true;   // what the begin callbacks answered
    PhysicsShape* a = nullptr;
    PhysicsShape* b = nullptr;
  };
  void deliverBegin(uint64_t key);
  void deliverSeparate(const Pair& p);
  template <class F>
  void eachListener(PhysicsBody* a, PhysicsBody* b, F&& f);

  const std::vector<RefPtr<EventListenerPhysicsContact>>& listeners();

  // The touching body pairs, sorted by key: a flat map that keeps its memory
  // (a pair coming and going allocates nothing once the vector has grown).
  // Pointers into it stay valid only until the next add or erase.
  Pair* find(uint64_t key);
  Pair& add(uint64_t key);
  void erase(uint64_t key);

  PhysicsWorld* world_;
  std::vector<std::pair<uint64_t, Pair>> pairs_;
  std::vector<RefPtr<EventListenerPhysicsContact>> listeners_;
  std::vector<EventListenerCustom*> scratch_;
  // Copies of the listener list for deliveries outside a step, by depth (a
  // deque: a delivery inside a callback adds one without moving the others).
  std::deque<std::vector<RefPtr<EventListenerPhysicsContact>>> copies_;
  size_t copyDepth_ = 0;
  bool caching_ = false, cached_ = false;
};

}  // namespace eng
