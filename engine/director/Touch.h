/*
 * Holds a touch's id with its first, previous and current points; setLocation() shifts the current
 * point into the previous one, so getDelta() covers just the last move.
 */
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

// One finger (or the mouse). Locations are in design coordinates.
class Touch : public Ref {
 public:
  static Touch* create(int id, Vec2 location) {
    auto* t = new Touch();
    t->id_ = id;
    t->start_ = t->prev_ = t->loc_ = location;
    t->autorelease();
    return t;
  }
  int getId() const { return id_; }
  Vec2 getLocation() const { return loc_; }
  Vec2 getPreviousLocation() const { return prev_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return loc_ - prev_; }
  // From (10, 10), a call with (13, 14) gives a delta of (3, 4).
  void setLocation(Vec2 p) { prev_ = loc_; loc_ = p; }

 private:
  Touch() = default;
  int id_ = 0;
  Vec2 loc_, prev_, start_;
};

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

}  // namespace eng
