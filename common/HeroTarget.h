#pragma once
// The hero as the enemies see him: where he stands and the blows that reach
// him. The hero implements it; the enemy manager holds him through it.
#include "common/GameKinds.h"
#include "engine/core/Math.h"

class HeroTarget {
 public:
  // The place of his picture.
  virtual const eng::Vec2& getPosition() const = 0;
  // A blow of `power` and `kind` reached him; true when it hurt him.
  virtual bool dealCollisionWithEnemy(int power, CollisionObjectKind kind) = 0;

 protected:
  ~HeroTarget() = default;
};
