/*
 * Keeps a physics body usable both in and out of a Box2D world. Settings live in s_; while b2_
 * exists, velocity is read from and written to it, and createIn() and destroyIn() carry the state
 * across. Changes to shapes, type, filter and mass go through change(), which lets the world
 * choose when they run. Around each step, beforeStep() brings in node moves and forces, and
 * afterStep() applies the limits and writes the pose back to the node. Callers use design units
 * and Box2D uses metres, so values are converted at the border.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace eng {

using namespace b2conv;

// Rises with each new body and each renew(). ContactRouter builds its pair keys from these ids, so
// two bodies in one world must not share one.
uint32_t PhysicsBody::nextId_ = 1;

namespace {
// Box2D asserts on (or is poisoned by) values that are not finite: every
// value that enters it passes here first and is refused with a line.
bool accepted(bool ok, uint32_t id, const char* what) {
  if (!ok) logError("physics: body %u: %s is not finite; refused", id, what);
  return ok;
}
}  // namespace

PhysicsBody::PhysicsBody() : id_(nextId_++) {}

PhysicsBody::~PhysicsBody() {
  // A shape may be held elsewhere and outlive its body, so its pointer back is cleared.
  for (auto& s : shapes_) s->setBody(nullptr);
}

PhysicsBody* PhysicsBody::create() {
  auto* b = new PhysicsBody();
  b->autorelease();
  return b;
}

namespace {
PhysicsBody* withShape(PhysicsShape* s) {
  PhysicsBody* b = PhysicsBody::create();
  b->addShape(s);
  return b;
}
}  // namespace

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& m, const Vec2& offset) {
  return withShape(PhysicsShape::createBox(size, m, offset));
}
PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& m, const Vec2& offset) {
  return withShape(PhysicsShape::createCircle(radius, m, offset));
}
PhysicsBody* PhysicsBody::createPolygon(const Vec2* points, int count, const PhysicsMaterial& m, const Vec2& offset) {
  return withShape(PhysicsShape::createPolygon(points, count, m, offset));
}
PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& m, float border,
                                        const Vec2& offset) {
  PhysicsBody* b = withShape(PhysicsShape::createEdgeBox(size, m, border, offset));
  b->s_.dynamic_ = false;  // a border is always static
  return b;
}

void PhysicsBody::addShape(PhysicsShape* s) {
  // A shape belongs to one body at a time; null, or a shape that already has an owner, is ignored.
  if (!s || s->getBody()) return;
  shapes_.emplace_back(s);
  s->setBody(this);
  change([this, s] {
    if (!b2_) return;
    s->createFixtures(b2_);
    applyMass();
  });
}

bool PhysicsBody::renew() {
  // Works only for a body with no node and no world. It gets a new id and default settings but
  // keeps its shapes.
  if (node_ || world_ || b2_) return false;
  id_ = nextId_++;
  s_ = Settings{};
  return true;
}

void PhysicsBody::change(std::function<void()> op) {
  // In a world the operation may run later, so each one tests b2_ inside its body and not before
  // the call.
  if (world_) world_->run(this, std::move(op));
  else op();
}

// ---------------------------------------------------------------- kind and filter

void PhysicsBody::setDynamic(bool d) {
  change([this, d] {
    s_.dynamic_ = d;
    if (!b2_) return;
    // SetType() makes Box2D work out the mass again from the fixtures, so applyMass() has to
    // follow it. The same holds for SetFixedRotation() and for adding fixtures.
    b2_->SetType(d ? b2_dynamicBody : b2_staticBody);
    applyMass();
  });
}

void PhysicsBody::setEnabled(bool e) {
  change([this, e] {
    s_.enabled_ = e;
    if (b2_) b2_->SetEnabled(e);
  });
}

void PhysicsBody::setRotationEnable(bool e) {
  change([this, e] {
    s_.rotationEnabled_ = e;
    if (!b2_) return;
    b2_->SetFixedRotation(!e);
    applyMass();
  });
}

void PhysicsBody::setGravityEnable(bool e) {
  s_.gravity_ = e;
  if (b2_) b2_->SetGravityScale(e ? 1.0f : 0.0f);
}

void PhysicsBody::setGroup(int g) {
  change([this, g] { s_.filter_.group = g; refilter(); });
}
void PhysicsBody::setCategoryBitmask(uint32_t m) {
  change([this, m] { s_.filter_.category = m; refilter(); });
}
void PhysicsBody::setCollisionBitmask(uint32_t m) {
  change([this, m] { s_.filter_.collision = m; refilter(); });
}
void PhysicsBody::setContactTestBitmask(uint32_t m) {
  change([this, m] { s_.filter_.contactTest = m; refilter(); });
}

// Existing contacts are filtered again on the next step; pairs the old row
// kept apart are looked for at its start (the no-op teleport asks for that).
void PhysicsBody::refilter() {
  if (!b2_) return;
  for (b2Fixture* f = b2_->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
  b2_->SetTransform(b2_->GetPosition(), b2_->GetAngle());
}

// ---------------------------------------------------------------- mass

namespace {
struct MassInfo {
  float mass = 0;
  b2Vec2 centre = b2Vec2_zero;  // metres, body frame
  float inertia = 0;            // about the centre, Box2D units
};

b2MassData sumOf(const std::vector<RefPtr<PhysicsShape>>& shapes, bool unitDensity) {
  b2MassData sum{0, b2Vec2_zero, 0};
  b2Vec2 moment = b2Vec2_zero;
  for (auto& s : shapes) {
    b2MassData md;
    s->computeMass(unitDensity ? 1.0f : densityToB2(s->getMaterial().density), &md);
    sum.mass += md.mass;
    // Centres are weighted by mass: 1 at x = 0 and 3 at x = 4 give a moment of 12 and a centre at
    // 3. The inertias are summed about the body's origin, not about that centre.
    moment += md.mass * md.center;
    sum.I += md.I;
  }
  if (sum.mass > 0) sum.center = (1.0f / sum.mass) * moment;
  return sum;
}

// The shapes' distribution of mass scaled to the body's total mass; shapes
// without density lend their geometry at unit density.
MassInfo massInfo(const std::vector<RefPtr<PhysicsShape>>& shapes, float total) {
  b2MassData sum = sumOf(shapes, false);
  if (sum.mass <= 0) sum = sumOf(shapes, true);
  MassInfo mi;
  mi.mass = total;
  // Shapes without area give no mass even at unit density; the body then has its total mass at the
  // origin and no inertia.
  if (sum.mass <= 0) return mi;
  mi.centre = sum.center;
  // Moves the inertia from the origin to the centre of mass: for mass 4 with its centre 3 away, 36
  // comes off. Rounding can take the result slightly below zero, hence the max. It then scales
  // with mass, so 10 at mass 4 becomes 20 for a total of 8.
  const float aboutCentre = sum.I - sum.mass * b2Dot(sum.center, sum.center);
  mi.inertia = std::max(0.0f, aboutCentre) * total / sum.mass;
  return mi;
}
}  // namespace

float PhysicsBody::getMass() const {
  float material = 0;
  for (auto& s : shapes_) material += s->getMaterial().density * s->getArea();
  // The override replaces the shapes' mass and the added mass comes on top: density 2 over area 3
  // gives 6, but an override of 5 with 2 added gives 7. A total that is not positive falls back to
  // kDefaultMass.
  const float total = (s_.massOverride_ > 0 ? s_.massOverride_ : material) + s_.addedMass_;
  return total > 0 ? total : kDefaultMass;
}

float PhysicsBody::getMoment() const { return inertiaFromB2(massInfo(shapes_, getMass()).inertia); }

void PhysicsBody::setMass(float m) {
  change([this, m] {
    // Zero or less removes the override and returns to the shapes' own mass. Mass added earlier is
    // dropped in both cases.
    s_.massOverride_ = m > 0 ? m : 0;
    s_.addedMass_ = 0;
    applyMass();
  });
}

void PhysicsBody::addMass(float delta) {
  change([this, delta] {
    s_.addedMass_ += delta;
    applyMass();
  });
}

void PhysicsBody::applyMass() {
  // Static bodies carry no mass; setDynamic(true) calls this again.
  if (!b2_ || !s_.dynamic_) return;
  const MassInfo mi = massInfo(shapes_, getMass());
  b2MassData md;
  md.mass = mi.mass;
  md.center = mi.centre;
  // SetMassData() expects inertia about the body's origin, so the part removed in massInfo() is
  // put back for the new total: 20 at mass 8 with the centre 3 away becomes 92.
  md.I = mi.inertia + mi.mass * b2Dot(mi.centre, mi.centre);
  b2_->SetMassData(&md);
}

// ---------------------------------------------------------------- motion

void PhysicsBody::setVelocity(const Vec2& v) {
  if (!accepted(isFinite(v), id_, "velocity")) return;
  if (b2_) b2_->SetLinearVelocity(toB2(v));
  else s_.velocity_ = v;
  clampVelocity();
}

Vec2 PhysicsBody::getVelocity() const { return b2_ ? fromB2(b2_->GetLinearVelocity()) : s_.velocity_; }

void PhysicsBody::setAngularVelocity(float w) {
  if (!accepted(std::isfinite(w), id_, "angular velocity")) return;
  if (b2_) b2_->SetAngularVelocity(w);
  else s_.angularVelocity_ = w;
  clampAngularVelocity();
}

float PhysicsBody::getAngularVelocity() const { return b2_ ? b2_->GetAngularVelocity() : s_.angularVelocity_; }

void PhysicsBody::setVelocityLimit(float limit) {
  // A negative limit becomes 0, which afterStep() treats as holding the body in place.
  s_.velocityLimit_ = std::max(0.0f, limit);
  clampVelocity();
}

void PhysicsBody::setAngularVelocityLimit(float limit) {
  s_.angularLimit_ = limit;
  clampAngularVelocity();
}

void PhysicsBody::clampVelocity() {
  if (!(s_.velocityLimit_ < kNoLimit)) return;
  const Vec2 v = getVelocity();
  const float speed = v.length();
  if (speed <= s_.velocityLimit_) return;
  // Scales the whole vector so the direction is kept: (300, 400) has speed 500, and a limit of 100
  // makes it (60, 80).
  const Vec2 capped = s_.velocityLimit_ > 0 ? v * (s_.velocityLimit_ / speed) : Vec2();
  if (b2_) b2_->SetLinearVelocity(toB2(capped));
  else s_.velocity_ = capped;
}

// min(max(w, -L), L): the usual clamp for L >= 0, and exactly L for L < 0.
void PhysicsBody::clampAngularVelocity() {
  const float L = s_.angularLimit_;
  if (!(L < kNoLimit)) return;
  const float w = getAngularVelocity();
  // With L = 2, a w of -5 becomes -2. With L = -3, a w of 1 is first raised to 3 and then cut to
  // -3.
  const float held = std::min(std::max(w, -L), L);
  if (held == w) return;
  if (b2_) b2_->SetAngularVelocity(held);
  else s_.angularVelocity_ = held;
}

void PhysicsBody::setLinearDamping(float d) {
  s_.linearDamping_ = d;
  if (b2_) b2_->SetLinearDamping(d);
}

void PhysicsBody::setAngularDamping(float d) {
  s_.angularDamping_ = d;
  if (b2_) b2_->SetAngularDamping(d);
}

void PhysicsBody::applyForce(const Vec2& f) {
  // Forces add up and act in every step until resetForces(). The sum is tested too, since two
  // finite forces can overflow when added.
  if (accepted(isFinite(f) && isFinite(s_.force_ + f), id_, "force")) s_.force_ += f;
}
void PhysicsBody::applyTorque(float t) {
  if (accepted(std::isfinite(t) && std::isfinite(s_.torque_ + t), id_, "torque")) s_.torque_ += t;
}
void PhysicsBody::resetForces() {
  s_.force_ = Vec2();
  s_.torque_ = 0;
}

void PhysicsBody::applyImpulse(const Vec2& impulse) {
  if (!s_.dynamic_ || !accepted(isFinite(impulse), id_, "impulse")) return;
  // Mass has the same value in both unit systems, so an impulse converts like a length. Outside a
  // world the velocity changes directly: 20 on mass 4 adds 5.
  if (b2_) b2_->ApplyLinearImpulseToCenter(toB2(impulse), true);
  else s_.velocity_ += impulse / getMass();
}

void PhysicsBody::applyAngularImpulse(float impulse) {
  if (!s_.dynamic_ || !accepted(std::isfinite(impulse), id_, "angular impulse")) return;
  // Outside a world a body without inertia is left unchanged, which also avoids dividing by zero.
  if (b2_) b2_->ApplyAngularImpulse(torqueToB2(impulse), true);
  else if (float I = getMoment(); I > 0) s_.angularVelocity_ += impulse / I;
}

// ---------------------------------------------------------------- pose

PhysicsBody::Pose PhysicsBody::nodePose() const {
  // Node rotation is in degrees and turns the opposite way to the body's angle in radians, hence
  // the minus. The offset turns with the node.
  const float angle = -degToRad(node_->getWorldRotation());
  return {node_->getWorldPosition() + s_.offset_.rotated(angle), angle};
}

// Changes whenever the node or an ancestor changes its transform or its parent.
uint64_t PhysicsBody::nodePoseKey() const { return node_->getChainStamp(); }

// Where the body is, or will be at the next step if its node has moved.
Vec2 PhysicsBody::getPosition() const {
  if (node_ && (!b2_ || s_.poseDirty_ || nodePoseKey() != s_.syncedKey_)) return nodePose().position;
  // Without a node, a pose that was set waits in s_.pose_ until the next beforeStep().
  if (!node_ && (!b2_ || s_.poseDirty_)) return s_.pose_.position;
  return fromB2(b2_->GetPosition());
}

float PhysicsBody::getRotation() const {
  if (node_ && (!b2_ || s_.poseDirty_ || nodePoseKey() != s_.syncedKey_)) return nodePose().angle;
  if (!node_ && (!b2_ || s_.poseDirty_)) return s_.pose_.angle;
  return b2_->GetAngle();
}

void PhysicsBody::setPosition(const Vec2& p) {
  if (!accepted(isFinite(p), id_, "position")) return;
  if (node_) {
    // Takes the turned offset off to find where the node must stand. Only the node moves here; the
    // body follows in beforeStep(), when its key no longer matches.
    const Vec2 anchor = p - s_.offset_.rotated(getRotation());
    Node* parent = node_->getParent();
    node_->setPosition(parent ? parent->convertToNodeSpace(anchor) : anchor);
    return;
  }
  // getRotation() has to run before the dirty flag is set; afterwards it would answer from the old
  // s_.pose_.
  s_.pose_ = {p, getRotation()};
  s_.poseDirty_ = true;
}

void PhysicsBody::setRotation(float radians) {
  if (!accepted(std::isfinite(radians), id_, "rotation")) return;
  if (node_) {
    Node* parent = node_->getParent();
    // World angle to the parent's frame: a body angle of -30 degrees under a parent turned by 10
    // gives the node 20.
    node_->setRotation(-radToDeg(radians) - (parent ? parent->getWorldRotation() : 0));
    return;
  }
  s_.pose_ = {getPosition(), radians};
  s_.poseDirty_ = true;
}

void PhysicsBody::setPositionOffset(const Vec2& o) {
  s_.offset_ = o;
  s_.poseDirty_ = true;
}

// ---------------------------------------------------------------- node life

void PhysicsBody::onAttach(Node* owner) {
  node_ = owner;
  // Makes the next step take its pose from the new node, even if the node has not moved.
  s_.poseDirty_ = true;
}

void PhysicsBody::onDetach(Node* owner) {
  if (world_) world_->removeBody(this);
  node_ = nullptr;
}

void PhysicsBody::onNodeEnter(Node* owner) {
  Scene* scene = owner->getScene();
  // Scenes without a PhysicsWorld extension leave the body out of any simulation.
  if (auto* w = scene ? dynamic_cast<PhysicsWorld*>(scene->getExtension()) : nullptr) w->addBody(this);
}

void PhysicsBody::onNodeExit(Node* owner) {
  if (world_) world_->removeBody(this);
}

// ---------------------------------------------------------------- in the world

void PhysicsBody::createIn(b2World* w) {
  const Pose p = node_ ? nodePose() : s_.pose_;
  // A body placed at a point that is not finite stays out of the simulation.
  if (!accepted(isFinite(p.position) && std::isfinite(p.angle), id_, "position")) return;
  // Velocities changed outside a world can overflow, for example through an impulse on a small
  // mass, so they are tested again before Box2D sees them.
  if (!isFinite(s_.velocity_)) s_.velocity_ = Vec2();
  if (!std::isfinite(s_.angularVelocity_)) s_.angularVelocity_ = 0;
  b2BodyDef def;
  def.type = s_.dynamic_ ? b2_dynamicBody : b2_staticBody;
  def.position = toB2(p.position);
  def.angle = p.angle;
  def.linearVelocity = toB2(s_.velocity_);
  def.angularVelocity = s_.angularVelocity_;
  def.linearDamping = s_.linearDamping_;
  def.angularDamping = s_.angularDamping_;
  def.allowSleep = false;
  def.awake = true;
  def.fixedRotation = !s_.rotationEnabled_;
  def.enabled = s_.enabled_;
  def.gravityScale = s_.gravity_ ? 1.0f : 0.0f;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  b2_ = w->CreateBody(&def);
  for (auto& s : shapes_) s->createFixtures(b2_);
  // Must follow the fixtures, whose creation lets Box2D set the mass from density alone.
  applyMass();
  // Marks the node's present pose as taken over, so the first beforeStep() does not teleport the
  // body again.
  s_.syncedKey_ = node_ ? nodePoseKey() : 0;
  s_.poseDirty_ = false;
}

void PhysicsBody::destroyIn(b2World* w) {
  // Motion and pose are saved while b2_ is still set, so getters keep answering and a later
  // createIn() resumes with the same velocity.
  s_.velocity_ = getVelocity();
  s_.angularVelocity_ = getAngularVelocity();
  s_.pose_ = {fromB2(b2_->GetPosition()), b2_->GetAngle()};
  w->DestroyBody(b2_);  // contact ends come while b2_ is still set
  b2_ = nullptr;
  for (auto& s : shapes_) s->forgetFixtures();
}

void PhysicsBody::forgetWorld() {
  // Drops the pointers without calling Box2D and, unlike destroyIn(), saves no motion or pose.
  b2_ = nullptr;
  for (auto& s : shapes_) s->forgetFixtures();
  world_ = nullptr;
  removing_ = false;
}

// Node moves become teleports (velocity kept); speeds are capped and the
// persistent forces act.
void PhysicsBody::beforeStep() {
  if (node_) {
    const uint64_t key = nodePoseKey();
    if (s_.poseDirty_ || key != s_.syncedKey_) {
      const Pose p = nodePose();
      if (accepted(isFinite(p.position) && std::isfinite(p.angle), id_, "node position"))
        b2_->SetTransform(toB2(p.position), p.angle);
      // Stored even when the pose was refused, so a bad node position is logged once per move and
      // not in every step.
      s_.syncedKey_ = key;
    }
  } else if (s_.poseDirty_) {
    b2_->SetTransform(toB2(s_.pose_.position), s_.pose_.angle);
  }
  s_.poseDirty_ = false;
  // Static bodies follow their node but take no limits or forces.
  if (!s_.dynamic_) return;
  clampVelocity();
  clampAngularVelocity();
  if (s_.force_ != Vec2()) b2_->ApplyForceToCenter(toB2(s_.force_), true);
  if (s_.torque_ != 0) b2_->ApplyTorque(torqueToB2(s_.torque_), true);
  // Taken after the teleport, so that afterStep() measures only the travel of the step itself and
  // not the node's jump.
  s_.pinnedAt_ = fromB2(b2_->GetPosition());
}

void PhysicsBody::afterStep(float dt) {
  if (!s_.dynamic_) return;
  clampVelocity();
  clampAngularVelocity();
  if (s_.velocityLimit_ == 0) {
    // With a limit of 0 the position is put back but the angle is kept, so the body can still
    // turn.
    b2_->SetTransform(toB2(s_.pinnedAt_), b2_->GetAngle());
  } else if (s_.velocityLimit_ < kNoLimit) {
    // The solver moves the body with the velocity it reached inside the step;
    // the limit also caps that travel, so a capped body never covers more
    // than limit x dt in a step, whatever pulls it (a joint included).
    const Vec2 at = fromB2(b2_->GetPosition());
    const Vec2 travel = at - s_.pinnedAt_;
    // A limit of 300 and a dt of 0.02 allow 6 units; a travel of 9 is cut to two thirds along the
    // same line. dt must be the length of the step just taken.
    const float most = s_.velocityLimit_ * dt;
    const float length = travel.length();
    if (length > most && length > 0) b2_->SetTransform(toB2(s_.pinnedAt_ + travel * (most / length)), b2_->GetAngle());
  }
  if (node_) writeBackToNode();
}

// World pose -> the node's parent space. Ancestors' skew and non-uniform
// scale are not taken into account.
void PhysicsBody::writeBackToNode() {
  // Held because moving the node may run code that releases it.
  RefPtr<Node> node(node_);
  const float angle = b2_->GetAngle();
  // The reverse of nodePose(): takes the offset off, turned by the body's new angle.
  const Vec2 anchor = fromB2(b2_->GetPosition()) - s_.offset_.rotated(angle);
  Node* parent = node->getParent();
  Vec2 local = parent ? parent->convertToNodeSpace(anchor) : anchor;
  if (node->isIgnoreAnchorPointForPosition()) local -= node->getAnchorPointInPoints();
  node->setPosition(local);
  node->setRotation(-radToDeg(angle) - (parent ? parent->getWorldRotation() : 0));
  // The two setters above changed the node's key. Storing the new one keeps beforeStep() from
  // reading the body's own movement as a move by the game. The test covers a body that was
  // detached or moved to another node meanwhile.
  if (node_ == node.get()) s_.syncedKey_ = nodePoseKey();
}

}  // namespace eng
