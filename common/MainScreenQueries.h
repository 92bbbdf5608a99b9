#pragma once
// What the enemies ask the battle layer while a battle runs: the hero's
// place, the soul container, the elevator. The battle scene hands out its
// battle layer (MainScreenLogic) here; outside a battle current() is null.
#include "common/QuerySlot.h"
#include "engine/core/Math.h"

namespace eng {
class Node;
}

class MainScreenQueries : public QuerySlot<MainScreenQueries> {
 public:
  virtual eng::Vec2 getHeroPos() const = 0;
  virtual eng::Vec2 getSoulContainerPos() const = 0;
  virtual eng::Vec2 getElevatorPos() const = 0;
  virtual int getElevatorLevel() const = 0;
  virtual int getCurEnemyNum() const = 0;
  virtual void addElevatorCoordinateOb(eng::Node* node) = 0;
  virtual void removeElevatorCoordinateOb(eng::Node* node) = 0;

 protected:
  ~MainScreenQueries() = default;
};
