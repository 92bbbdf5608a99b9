#pragma once
// Value types and constants of the physics layer. Everything the game sees is
// in design units (pixels, seconds, design mass); metres exist only inside
// the layer, at a fixed scale.
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace eng {

// Design units per Box2D metre. 1500 units/s stays under Box2D's 2 m per step
// at 1/30 s, and a 1-unit tip is six times the 0.005 m linear slop.
constexpr float kPixelsPerMetre = 32.0f;
// The world's gravity, design units / s².
constexpr Vec2 kDefaultGravity{0.0f, -98.0f};
// Mass a body falls back to when its added mass leaves a total that is not positive.
constexpr float kDefaultMass = 1.0f;
// The longest step physics takes; a long frame is stepped as this much.
constexpr float kMaxPhysicsStep = 1.0f / 30.0f;
// "No limit" for velocity and angular velocity limits.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

struct PhysicsMaterial {
  float density = 0.1f;
  float restitution = 0.5f;
  float friction = 0.5f;
  constexpr PhysicsMaterial() = default;
  constexpr PhysicsMaterial(float d, float r, float f) : density(d), restitution(r), friction(f) {}
};
// The material of shapes made without one (the swords' 0.1 / 0.5 / 0.5).
constexpr PhysicsMaterial kDefaultMaterial{0.1f, 0.5f, 0.5f};

// The four values of a collision row. A body's values apply to all its shapes.
struct CollisionFilter {
  int group = 0;
  uint32_t category = 0xFFFFFFFFu;
  uint32_t collision = 0xFFFFFFFFu;
  uint32_t contactTest = 0;
};

// What two bodies do when their shapes overlap.
struct PairRule {
  bool collide = false;  // they push each other
  bool report = false;   // the contact listener hears of it
};

// The interaction rules between two filters:
// 1. same negative group: neither collide nor report;
// 2. same positive group: always collide;
// 3. otherwise collide when each one's category meets the other's collision mask;
// 4. apart from rule 1, report when each one's category meets the other's contact-test mask.
inline PairRule pairRule(const CollisionFilter& a, const CollisionFilter& b) {
  if (a.group == b.group && a.group < 0) return {};
  PairRule r;
  r.collide = (a.group == b.group && a.group > 0) ||
              ((a.category & b.collision) != 0 && (b.category & a.collision) != 0);
  r.report = (a.category & b.contactTest) != 0 && (b.category & a.contactTest) != 0;
  return r;
}

}  // namespace eng
