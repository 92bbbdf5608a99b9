#pragma once
// The heavy-crossbow archer: it rides between three heights 192 apart to
// line up with the hero's elevator, charges its crossbow when it stands
// level with it, and shoots a piercing bolt level to the left the round
// after (worth twice its ATK; it breaks the shield). The charge cannot be
// interrupted.
#include <functional>
#include <string>

#include "enemies/EnemyBase.h"

class ArcherMonster : public EnemyBase {
 public:
  enum State : int { e_hurt = 1, e_charged = 2, e_attacking = 3, e_dead = 4, e_standing = 5 };
  enum CurLevel : int { e_low = 0, e_middle = 1, e_top = 2 };
  static constexpr const char* kFile = "Enemy/archer/archer.csb";
  static constexpr const char* kArrowNode = "body/arrow/Sprite_2";
  static constexpr const char* kChargeNode = "body/plist";
  static constexpr float kLevelHeight = 192;
  static constexpr int kMoveTag = 0x4152;

  // `variant` "top", "middle" or "low"; anything else is the middle.
  static ArcherMonster* create(const eng::Vec2& pos, const std::string& variant);

  void doAction() override;
  void attackHero() override;
  void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) override;

  // With the elevator level the world reports (the middle without a battle).
  void ChooseNextAction();
  void ChooseNextAction(int elevatorLevel);
  void move(CurLevel from, CurLevel to);
  void charge();
  void stand();
  // Frame event "attack" of "attack": the bolt leaves.
  void shoot();
  void onFrameEvent(const std::string& eventName);

  int getState() const { return m_iState; }
  CurLevel getCurLevel() const { return m_eCurLevel; }
  eng::Node* getChargeParticle() const { return m_pChargeParticle; }

 private:
  bool initArcher(const eng::Vec2& pos, const std::string& variant);
  void showCharge(bool visible);

  int m_iState = e_standing;
  CurLevel m_eCurLevel = e_middle;
  eng::Node* m_pArrowNode = nullptr;       // in the look
  eng::Node* m_pChargeParticle = nullptr;  // in the look
  SoundEvent m_drawSound{1};
  SoundEvent m_shotSound{1};
  SoundEvent m_deathSound{1};
};
