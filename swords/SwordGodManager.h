#pragma once
// The sword god, the first ultimate style. One tap throws a great sword at
// 1500 towards the finger; it flies through the field and, each time its tip
// leaves the world border, it is brought back to full speed and throws a
// copy at right angles with one bounce less (5 to start: up to 16 swords).
// 5 s after the throw the round is over: every sword turns ghostly, flies on
// out of the world hurting nothing, and goes 1.5 s later.
#include <string>

#include "swords/SubSwordManagerBase.h"
#include "swords/SwordHitEffects.h"

class SwordsGod;

class SwordGodManager : public SubSwordManagerBase {
 public:
  static constexpr int kRebounds = 5;
  static constexpr float kRoundTime = 5.0f;
  static constexpr float kReboundDelay = 0.1f;

  static SwordGodManager* create() { return eng::createAndInit<SwordGodManager>(); }
  bool init() override;

  void shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind) override;
  SwordsGod* shootSwordsGod(const eng::Vec2& pos, const eng::Vec2& direction, SwordPropertyKind propertyKind,
                            int reboundCount);
  // No steering.
  bool driveSword(const eng::Vec2& target, const eng::Vec2& offset) override;
  void removeSword(SwordBase* sword) override;
  // The effects only: enemies never use a sword god up.
  void dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind, const std::string& name) override;
  // The tip `body` left the world border. Runs inside a physics callback:
  // it only schedules the bounce (0.1 s later), never touches bodies.
  void dealSwordForcePointCollison(eng::PhysicsBody* body, CollisionObjectKind kind) override;
  void clearAllSwords() override;

  void swordsGodRebound(eng::PhysicsBody* body);
  void swordGodRoundOver(float dt);
  void dealLSwordSkillCollisionEffect(SwordBase* sword, CollisionObjectKind kind, const std::string& name);
  static const SwordHitStyle s_hitStyle;

  bool isRoundOver() const { return m_bRoundOver; }

 private:
  static constexpr const char* kRoundOverKey = "swordGodRoundOver";
  bool m_bRoundOver = false;
  SoundEvent m_throwSoundEvent{1};
};
