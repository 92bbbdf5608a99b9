#include "engine/physics/ContactRouter.h"

#include <vector>

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
PhysicsShape* shapeOf(b2Fixture* f) { return reinterpret_cast<PhysicsShape*>(f->GetUserData().pointer); }
PhysicsBody* bodyOf(b2Fixture* f) { return shapeOf(f)->getBody(); }

uint64_t pairKey(const PhysicsBody* a, const PhysicsBody* b) {
  uint64_t x = a->id(), y = b->id();
  return x < y ? (x << 32 | y) : (y << 32 | x);
}

bool live(const PhysicsBody* a, const PhysicsBody* b) { return a->isInSimulation() && b->isInSimulation(); }
PairRule ruleOf(const PhysicsBody* a, const PhysicsBody* b) { return pairRule(a->getFilter(), b->getFilter()); }
}  // namespace

bool ContactRouter::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  PhysicsBody *a = bodyOf(fa), *b = bodyOf(fb);
  if (!live(a, b)) return false;
  PairRule r = ruleOf(a, b);
  return r.collide || r.report;
}

const std::vector<RefPtr<EventListenerPhysicsContact>>& ContactRouter::listeners() {
  if (caching_ && cached_) return listeners_;
  listeners_.clear();
  if (Director* d = Director::current())
    for (EventListenerCustom* l : d->getEventDispatcher().customListeners(EventListenerPhysicsContact::kEventName))
      if (auto* p = dynamic_cast<EventListenerPhysicsContact*>(l)) listeners_.emplace_back(p);
  cached_ = caching_;
  return listeners_;
}

// A listener removed by an earlier callback hears nothing more; a callback
// that takes a body out of the world ends the delivery.
template <class F>
void ContactRouter::eachListener(PhysicsBody* a, PhysicsBody* b, F&& f) {
  // Within a step the cached list stays put; otherwise hold a copy.
  std::vector<RefPtr<EventListenerPhysicsContact>> copy;
  const auto& ls = caching_ ? listeners() : (copy = listeners());
  if (ls.empty()) return;
  RefPtr<PhysicsBody> keepA(a), keepB(b);
  ++world_->applying_;  // changes made by callbacks wait
  for (auto& l : ls) {
    if (!live(a, b)) break;
    if (l->isRegistered() && l->isEnabled()) f(*l);
  }
  --world_->applying_;
}

void ContactRouter::deliverBegin(uint64_t key) {
  auto it = pairs_.find(key);
  it->second.begun = true;
  PhysicsContact contact(it->second.a, it->second.b);
  bool solve = true;
  eachListener(contact.getShapeA()->getBody(), contact.getShapeB()->getBody(), [&](EventListenerPhysicsContact& l) {
    if (l.onContactBegin) solve = l.onContactBegin(contact) && solve;
  });
  it = pairs_.find(key);
  if (it != pairs_.end()) it->second.solve = solve;
}

void ContactRouter::deliverSeparate(const Pair& p) {
  PhysicsContact contact(p.a, p.b);
  eachListener(p.a->getBody(), p.b->getBody(), [&](EventListenerPhysicsContact& l) {
    if (l.onContactSeparate) l.onContactSeparate(contact);
  });
}

void ContactRouter::BeginContact(b2Contact* c) {
  PhysicsBody *a = bodyOf(c->GetFixtureA()), *b = bodyOf(c->GetFixtureB());
  const uint64_t key = pairKey(a, b);
  Pair& p = pairs_[key];
  if (p.touching++ > 0) return;
  p.a = shapeOf(c->GetFixtureA());
  p.b = shapeOf(c->GetFixtureB());
  if (live(a, b) && ruleOf(a, b).report) deliverBegin(key);
}

void ContactRouter::EndContact(b2Contact* c) {
  PhysicsBody *a = bodyOf(c->GetFixtureA()), *b = bodyOf(c->GetFixtureB());
  auto it = pairs_.find(pairKey(a, b));
  if (it == pairs_.end() || --it->second.touching > 0) return;
  const Pair p = it->second;
  pairs_.erase(it);
  if (p.begun && live(a, b)) deliverSeparate(p);
}

void ContactRouter::PreSolve(b2Contact* c, const b2Manifold*) {
  PhysicsBody *a = bodyOf(c->GetFixtureA()), *b = bodyOf(c->GetFixtureB());
  const uint64_t key = pairKey(a, b);
  auto it = pairs_.find(key);
  if (it == pairs_.end() || !live(a, b)) {
    c->SetEnabled(false);
    return;
  }
  const PairRule r = ruleOf(a, b);
  if (r.report && !it->second.begun) {
    deliverBegin(key);
  } else if (!r.report && it->second.begun) {
    it->second.begun = false;
    it->second.solve = true;
    deliverSeparate(it->second);
  }
  it = pairs_.find(key);
  if (it == pairs_.end() || !live(a, b) || !r.collide || !it->second.solve) {
    c->SetEnabled(false);
    return;
  }
  if (!it->second.begun) return;
  PhysicsContact contact(it->second.a, it->second.b);
  PhysicsContactPreSolve solve(c);
  bool ok = true;
  eachListener(a, b, [&](EventListenerPhysicsContact& l) {
    if (l.onContactPreSolve) ok = l.onContactPreSolve(contact, solve) && ok;
  });
  if (!ok || !live(a, b)) c->SetEnabled(false);
}

void ContactRouter::PostSolve(b2Contact* c, const b2ContactImpulse*) {
  PhysicsBody *a = bodyOf(c->GetFixtureA()), *b = bodyOf(c->GetFixtureB());
  auto it = pairs_.find(pairKey(a, b));
  if (it == pairs_.end() || !it->second.begun || !live(a, b)) return;
  PhysicsContact contact(it->second.a, it->second.b);
  PhysicsContactPostSolve post(c);
  eachListener(a, b, [&](EventListenerPhysicsContact& l) {
    if (l.onContactPostSolve) l.onContactPostSolve(contact, post);
  });
}

void ContactRouter::SayGoodbye(b2Joint* j) {
  auto* joint = reinterpret_cast<PhysicsJoint*>(j->GetUserData().pointer);
  if (joint) world_->jointEnded(joint);
}

}  // namespace eng
