#pragma once
// What every boss made of parts shares: one studio scene (the look), the
// parts built on its named nodes, and the boss standing between the game
// and its parts. The enemy manager sees only the boss: it answers with its
// parts' aim points and boxes, hands a hit to the part that owns the box,
// forwards the hero's place, and dies when its last part is dead: the look
// fades out over 7 s, "bossDie" is posted once at the start, and 11 s later
// the boss leaves play. Each boss says what its round is (`doAction`).
#include <vector>

#include "enemies/EnemyBase.h"

class ModelBase;
class MeleeModel;
class LaserModel;
class SummonModel;

// One boss: its look, its health-bar segment, the colour of its parts'
// death haze, its sounds, and how full the field may be for it to summon.
struct BossDef {
  const char* file = "";
  float scale = 1;
  int segment = 650;                 // HP of one health-bar segment of its parts
  float dieRed = 1, dieGreen = 1, dieBlue = 1;
  int dieVoiceSound = 0;
  int dieSound = 0;
  int blowSound = 0;                 // a melee blow landing (0: none)
  int summonLimit = 4;               // aim points above which it stops summoning
};

class BossBase : public EnemyBase {
 public:
  static constexpr float kFadeSeconds = 7;
  static constexpr float kLeaveSeconds = 11;
  static constexpr float kDieParticleSeconds = 10;

  void onEnter() override;
  void onExit() override;
  void updateHeroPos(const eng::Vec2& pos) override;
  std::vector<eng::Vec2> getEnemyPosition() const override;
  void collectEnemyPhysicsBodys(std::vector<eng::PhysicsBody*>& out) const override;
  void dealCollisionWithSwordProperty(SwordPropertyKind kind, eng::PhysicsBody* body) override;
  void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) override;
  // A boss box touched the hero: the laser beam breaks the shield (kind 10),
  // a melee box strikes as a boss blow (kind 11). Runs inside a physics
  // contact: it posts "attackHeroSuccess" and plays a sound, nothing more.
  void dealCollisionWithHero(eng::PhysicsBody* body) override;
  void attackHero() override {}
  void setEnemyInvalid() override {}

  // The parts' health becomes the boss's; the last part gone starts the
  // death. Also runs inside a physics contact (after a hit) and inside the
  // "bossUpdateHP" post of a part's last-frame call-back: the death it may
  // start only runs actions, timers and a notification.
  void updateHp();
  void die();
  void bossDeadCallBack();

  // The part whose hurt box this is, or null.
  ModelBase* ownerOf(eng::PhysicsBody* body) const;
  const std::vector<ModelBase*>& getParts() const { return m_vecParts; }
  const BossDef& getDef() const { return m_def; }
  bool getDying() const { return m_bDying; }
  int getRoundsWithoutCharge() const { return m_iNoChargeRounds; }

 protected:
  // The look at `pos`, the segment value set; the subclass then builds its
  // parts (`addPart`) and calls `finishBoss`.
  bool initLook(const BossDef& def, const eng::Vec2& pos, const eng::Vec2& heroPos);
  // Adopts a built part (null: logged, the boss goes on without it): its
  // death haze is its model node's "diePlist/die".
  template <class T>
  T* addPart(T* part, const char* name) {
    adoptPart(part, name);
    return part;
  }
  bool finishBoss();
  // The summoning part stops while more aim points than the limit are on the field.
  void limitSummon(SummonModel* part) const;
  // The first living part of the list is made to charge at its next choice.
  static void chargeFirstAlive(std::initializer_list<ModelBase*> parts);

  BossDef m_def;
  std::vector<ModelBase*> m_vecParts;  // children, in the order of the boss's table
  MeleeModel* m_pMelee = nullptr;
  LaserModel* m_pLaser = nullptr;
  int m_iNoChargeRounds = 0;
  bool m_bDying = false;
  SoundEvent m_dieVoiceSound{1};
  SoundEvent m_dieSound{1};
  SoundEvent m_blowSound{1};

 private:
  void adoptPart(ModelBase* part, const char* name);
  mutable std::vector<eng::PhysicsBody*> m_bodies;  // a part's bodies while a hit is looked up
};
