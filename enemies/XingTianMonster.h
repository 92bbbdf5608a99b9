#pragma once
// The shielded guard: its shield absorbs the first blow whatever its size,
// and every blow that lands during the shield's block frames; the next blow
// breaks it and hurts.
#include "enemies/JumpMonster.h"

class XingTianMonster : public JumpMonster {
 public:
  static XingTianMonster* create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos);

  void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) override;
  void hurtCallBack() override;
  // The family's damage routine, with the guard's hurt and death sounds.
  void hurt(int attack, float factor);

  eng::Node* getShield() const { return m_pShield; }
  bool shieldUp() const { return m_pShield && m_pShield->isVisible(); }

  static const JumpMonsterDef s_def;

 protected:
  int jumpStep(int column, int d) const override;
  void playHurtSound() override { m_hurtSound.Play(); }
  void playDeathSounds() override;

 private:
  bool initGuard(const eng::Vec2& pos, float value, const eng::Vec2& heroPos);

  eng::Node* m_pShield = nullptr;  // "body/xinBody/hand11/hand13/dun" of the look
  SoundEvent m_shieldSound{1};
  SoundEvent m_hurtSound{1};
  SoundEvent m_secondDeathSound{1};
};
