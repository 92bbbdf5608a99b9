#pragma once
// Design units <-> Box2D metres (internal to the physics layer).
#include <box2d/box2d.h>

#include "engine/physics/PhysicsTypes.h"

namespace eng::b2conv {

inline b2Vec2 toB2(const Vec2& v) { return b2Vec2(v.x / kPixelsPerMetre, v.y / kPixelsPerMetre); }
inline Vec2 fromB2(const b2Vec2& v) { return Vec2(v.x * kPixelsPerMetre, v.y * kPixelsPerMetre); }
inline float toB2(float length) { return length / kPixelsPerMetre; }
// Box2D density that makes mass = design density × design area.
inline float densityToB2(float d) { return d * kPixelsPerMetre * kPixelsPerMetre; }
// Torque and rotational inertia scale with length squared.
inline float torqueToB2(float t) { return t / (kPixelsPerMetre * kPixelsPerMetre); }
inline float inertiaFromB2(float i) { return i * kPixelsPerMetre * kPixelsPerMetre; }

}  // namespace eng::b2conv
