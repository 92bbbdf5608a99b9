#pragma once
// The shell creature: after every other jump it hides in its shell, where
// swords and sword lights cannot hurt it (its defence stance); it comes out
// at the start of the next round, jumps, and stays out for a round.
#include "enemies/JumpMonster.h"

class AdvancedJumpMonster : public JumpMonster {
 public:
  static AdvancedJumpMonster* create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos);

  void doAction() override;
  void jumpFinished(float dt) override;
  void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) override;

  // The round's move once the monster stands outside its shell.
  void actionStart();
  void shrinkCallBack();
  void shrinkRevCallBack();

  bool getWillShrink() const { return m_bWillShrink; }

  static const JumpMonsterDef s_def;

 private:
  bool m_bWillShrink = true;  // hide in the shell after the next jump
};
