#pragma once
// The hero. Stances, blows, shield and death arrive with the hero issue;
// until then he is a marker of where he stands.
#include "common/GameKinds.h"
#include "engine/scene/Node.h"

class Hero : public eng::Node {
 public:
  static Hero* create() { return eng::createAndInit<Hero>(); }
  bool init() override;

  bool isDie() const { return false; }
  void resetHP() {}
  void attackStart() {}
  void shieldOpen() {}
  void playHelpArrowAni() {}
  void hideHelpArrow() {}
  void driveActionUp() {}
  void driveActionDown() {}
  void takeBack() {}
  void closeDownForce() {}
  void setInvincible(bool on) {}
  void levelOver() {}
  void recover() {}
  void dealShieldCollisionEvent() {}
  // A blow of the given power and kind; 0 when it did not hurt (shield, already dead).
  int dealCollisionWithEnemy(int attack, CollisionObjectKind kind) { return 0; }
};
