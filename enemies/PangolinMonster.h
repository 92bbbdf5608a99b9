#pragma once
// The general: it charges for a round ("attack1", then "attack2" looping),
// strikes the next round at the spot where the hero stands (its attack
// effect lands the blow there, not a contact), and rests the round after.
// A hit while it charges throws the charge away and costs it its next round;
// the strike itself is not stopped.
#include <functional>
#include <string>

#include "enemies/EnemyBase.h"

namespace eng {
class ParticleSystem;
}

class PangolinMonster : public EnemyBase {
 public:
  enum PangolinMonsterState : int {
    e_idle = 0,
    e_hurt = 1,
    e_startCharge = 2,
    e_charged = 3,
    e_recover = 4,
    e_dead = 5,
    e_striking = 6,
  };
  static constexpr const char* kFile = "Enemy/general/general.csb";
  static constexpr const char* kAttackFile = "Enemy/general/generalAttack.csb";

  static PangolinMonster* create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos);

  void doAction() override;
  void attackHero() override;
  void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) override;
  void setEnemyInvalid() override;
  void attackFailAction() override;

  void updatemonsterState(PangolinMonsterState state) { m_eState = state; }
  void initParticle(eng::Node* look);
  void attackBeforeCallBack();
  void attackRealCallBack();
  void attackAfterCallback();
  void hurtCallBack();
  void onFrameEvent(const std::string& eventName);

  PangolinMonsterState getState() const { return m_eState; }
  bool getRest() const { return m_bRest; }
  eng::Node* getAttackEffect() const { return m_pAttackEffect; }
  eng::Timeline* getAttackTimeline() const { return m_pAttackTimeline.get(); }

 private:
  bool initGeneral(const eng::Vec2& pos, float value, const eng::Vec2& heroPos);
  void playOnce(eng::Timeline* tl, const std::string& animation, std::function<void()> then);
  void stopStrike();

  PangolinMonsterState m_eState = e_idle;
  eng::Node* m_pAttackEffect = nullptr;  // a child, shown where the hero stood
  eng::RefPtr<eng::Timeline> m_pAttackTimeline;
  eng::ParticleSystem* m_pChargeParticle = nullptr;  // in the look
  eng::ParticleSystem* m_pAttackParticle = nullptr;  // in the look
  bool m_bRest = false;
  SoundEvent m_skillSound{1};   // 2
  SoundEvent m_skill2Sound{1};  // 3
  SoundEvent m_fireSound{1};    // 47
  SoundEvent m_dieVoice{1};     // 5
  SoundEvent m_deathSound{1};   // 51
};
