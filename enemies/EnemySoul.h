#pragma once
// An enemy soul: a glowing particle with a light trail that flies in a curve
// to a target in about 90 frames and, on arrival, tells the game something
// (SoulType). Creators add it to the screen-coordinate node at z-order 200,
// so it outlives the enemy that freed it.
#include "common/GameKinds.h"
#include "engine/core/Math.h"
#include "engine/scene/Node.h"

namespace eng {
class MotionStreak;
class ParticleSystem;
}  // namespace eng

class EnemySoul : public eng::Node {
 public:
  enum SoulType : int {
    e_trailSoul = 0,      // nothing: the flight is only shown
    e_containerSoul = 1,  // flies to the soul container and posts "addEnemySoul" with "0.5"
    e_summonSoul = 2,     // posts "summonCreateEnemy" with the enemy to create there
  };
  static constexpr const char* kParticleFile = "player/help/soul.plist";
  static constexpr const char* kTrailTexture = "CustomResource/hero/swords/steak.png";
  static constexpr int kFlightFrames = 90;

  // A container soul: flies from `start` to the soul container (outside a
  // battle, to the origin).
  static EnemySoul* create(const eng::Vec2& start);
  static EnemySoul* create(const eng::Vec2& start, const eng::Vec2& target, SoulType type);
  bool init(const eng::Vec2& start, const eng::Vec2& target, SoulType type);

  void setEnemyType(EnemyKind type) { m_eEnemyType = type; }
  EnemyKind getEnemyType() const { return m_eEnemyType; }
  SoulType getSoulType() const { return m_eSoulType; }
  const eng::Vec2& getTarget() const { return m_target; }
  const eng::Vec2& getSoulPosition() const { return m_position; }
  const eng::Vec2& getSoulVelocity() const { return m_velocity; }
  const eng::Vec2& getSoulAcceleration() const { return m_acceleration; }
  bool isFlying() const { return m_bFlying; }
  eng::ParticleSystem* getParticle() const { return m_pParticle; }
  eng::MotionStreak* getTrail() const { return m_pTrail; }
  // Hides trail and particle, stops their actions and leaves the scene.
  void destory();

  void onEnter() override;
  void onExit() override;
  // One frame of flight: arrival check, move with the axis clamps, accelerate.
  void update(float dt) override;

 private:
  using eng::Node::init;
  void arrive();

  eng::Vec2 m_velocity;      // units per frame
  eng::Vec2 m_acceleration;  // change of velocity per frame
  eng::ParticleSystem* m_pParticle = nullptr;
  eng::MotionStreak* m_pTrail = nullptr;
  eng::Vec2 m_target;
  eng::Vec2 m_position;
  EnemyKind m_eEnemyType = e_jumpMonster;
  SoulType m_eSoulType = e_containerSoul;
  bool m_bFlying = true;
};
