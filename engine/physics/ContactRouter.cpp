/*
 * Turns Box2D's callbacks for fixture pairs into events for body pairs. BeginContact() and
 * EndContact() keep the touching count of each pair in pairs_, PreSolve() settles whether the
 * contact pushes, and PostSolve() passes on the result. These events go out through
 * eachListener(), whose callbacks may change the pair map or take bodies out of the world. So a
 * Pair pointer must be looked up again, or the Pair copied beforehand, wherever it is needed after
 * a delivery.
 */
#include "engine/physics/ContactRouter.h"

#include <algorithm>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
// Relies on every fixture carrying its PhysicsShape in the user data, and on that shape having an
// owner.
PhysicsShape* shapeOf(b2Fixture* f) { return reinterpret_cast<PhysicsShape*>(f->GetUserData().pointer); }
PhysicsBody* bodyOf(b2Fixture* f) { return shapeOf(f)->getBody(); }

// One key for both orders, with the smaller id in the upper half: bodies 7 and 3 give 3 << 32 | 7
// whichever fixture comes first.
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
  if (Director* d = Director::current()) {
    d->getEventDispatcher().customListeners(EventListenerPhysicsContact::kEventName, scratch_);
    for (EventListenerCustom* l : scratch_)
      if (auto* p = dynamic_cast<EventListenerPhysicsContact*>(l)) listeners_.emplace_back(p);
    scratch_.clear();
  }
  // Outside a step this stays false, so the next call looks the listeners up again.
  cached_ = caching_;
  return listeners_;
}

// A listener removed by an earlier callback hears nothing more; a callback
// that takes a body out of the world ends the delivery.
template <class F>
void ContactRouter::eachListener(PhysicsBody* a, PhysicsBody* b, F&& f) {
  // Within a step the cached list stays put; otherwise hold a copy, one per
  // depth of deliveries inside callbacks, each keeping its memory.
  if (!caching_ && copyDepth_ == copies_.size()) copies_.emplace_back();
  // Depth picks the copy: a delivery started inside a callback fills copies_[1] while the outer
  // loop is still walking copies_[0].
  std::vector<RefPtr<EventListenerPhysicsContact>>* copy = caching_ ? nullptr : &copies_[copyDepth_];
  const auto& ls = copy ? (*copy = listeners()) : listeners();
  if (ls.empty()) return;
  // A callback may drop the last other reference to a body, and the loop still asks both bodies
  // whether they are live.
  RefPtr<PhysicsBody> keepA(a), keepB(b);
  if (copy) ++copyDepth_;
  ++world_->applying_;  // changes made by callbacks wait
  for (auto& l : ls) {
    if (!live(a, b)) break;
    if (l->isRegistered() && l->isEnabled()) f(*l);
  }
  --world_->applying_;
  if (copy) {
    --copyDepth_;
    copy->clear();
  }
}

ContactRouter::Pair* ContactRouter::find(uint64_t key) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const std::pair<uint64_t, Pair>& e, uint64_t k) { return e.first < k; });
  return it != pairs_.end() && it->first == key ? &it->second : nullptr;
}

// An entry already there is returned as it is, with its touching count intact.
ContactRouter::Pair& ContactRouter::add(uint64_t key) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const std::pair<uint64_t, Pair>& e, uint64_t k) { return e.first < k; });
  if (it != pairs_.end() && it->first == key) return it->second;
  return pairs_.insert(it, {key, Pair{}})->second;
}

void ContactRouter::erase(uint64_t key) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const std::pair<uint64_t, Pair>& e, uint64_t k) { return e.first < k; });
  if (it != pairs_.end() && it->first == key) pairs_.erase(it);
}

void ContactRouter::deliverBegin(uint64_t key) {
  Pair* p = find(key);
  // Set before the callbacks run, so that a contact ending during them already owes its separate.
  // The key must be in the map.
  p->begun = true;
  PhysicsContact contact(p->a, p->b);
  bool solve = true;
  eachListener(contact.getShapeA()->getBody(), contact.getShapeB()->getBody(), [&](EventListenerPhysicsContact& l) {
    // The call stands left of && so that every listener reached is asked, even after one has
    // refused; a single false is enough to stop the push.
    if (l.onContactBegin) solve = l.onContactBegin(contact) && solve;
  });
  if ((p = find(key))) p->solve = solve;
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
  Pair& p = add(key);
  // Counts fixture pairs: 0 to 1 is the start of the touch, 1 to 2 is a second fixture joining and
  // sends nothing. The entry is made even for pairs that do not report, so PreSolve() can find
  // them if their rule changes.
  if (p.touching++ > 0) return;
  p.a = shapeOf(c->GetFixtureA());
  p.b = shapeOf(c->GetFixtureB());
  if (live(a, b) && ruleOf(a, b).report) deliverBegin(key);
}

void ContactRouter::EndContact(b2Contact* c) {
  PhysicsBody *a = bodyOf(c->GetFixtureA()), *b = bodyOf(c->GetFixtureB());
  const uint64_t key = pairKey(a, b);
  Pair* found = find(key);
  if (!found || --found->touching > 0) return;
  // Copied and erased before the delivery, because callbacks may change the map.
  const Pair p = *found;
  erase(key);
  if (p.begun && live(a, b)) deliverSeparate(p);
}

void ContactRouter::PreSolve(b2Contact* c, const b2Manifold*) {
  PhysicsBody *a = bodyOf(c->GetFixtureA()), *b = bodyOf(c->GetFixtureB());
  const uint64_t key = pairKey(a, b);
  Pair* it = find(key);
  if (!it || !live(a, b)) {
    // Box2D enables a contact again at its next update, so the refusal has to be repeated on every
    // pre-solve.
    c->SetEnabled(false);
    return;
  }
  const PairRule r = ruleOf(a, b);
  if (r.report && !it->begun) {
    deliverBegin(key);
  } else if (!r.report && it->begun) {
    it->begun = false;
    // Forgets an earlier refusal, which belonged to the begin that is now being closed.
    it->solve = true;
    const Pair p = *it;
    deliverSeparate(p);
  }
  // Looked up again: the deliveries above may have moved or erased the entry, and may have set its
  // solve answer.
  it = find(key);
  if (!it || !live(a, b) || !r.collide || !it->solve) {
    c->SetEnabled(false);
    return;
  }
  if (!it->begun) return;
  PhysicsContact contact(it->a, it->b);
  PhysicsContactPreSolve solve(c);
  bool ok = true;
  eachListener(a, b, [&](EventListenerPhysicsContact& l) {
    if (l.onContactPreSolve) ok = l.onContactPreSolve(contact, solve) && ok;
  });
  if (!ok || !live(a, b)) c->SetEnabled(false);
}

void ContactRouter::PostSolve(b2Contact* c, const b2ContactImpulse*) {
  PhysicsBody *a = bodyOf(c->GetFixtureA()), *b = bodyOf(c->GetFixtureB());
  const Pair* it = find(pairKey(a, b));
  if (!it || !it->begun || !live(a, b)) return;
  PhysicsContact contact(it->a, it->b);
  PhysicsContactPostSolve post(c);
  eachListener(a, b, [&](EventListenerPhysicsContact& l) {
    if (l.onContactPostSolve) l.onContactPostSolve(contact, post);
  });
}

// Box2D calls this when destroying a body takes a joint with it, so the world can let go of its
// PhysicsJoint. Joints without one have a null pointer here.
void ContactRouter::SayGoodbye(b2Joint* j) {
  auto* joint = reinterpret_cast<PhysicsJoint*>(j->GetUserData().pointer);
  if (joint) world_->jointEnded(joint);
}

}  // namespace eng
