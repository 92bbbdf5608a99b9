/*
 * Flies a glowing particle and its trail to a target and, depending on the soul's type, posts a
 * notification there. init picks a random start speed and works out the acceleration that bends it
 * to the target; onEnter starts the update, which checks, moves and accelerates until arrive ends
 * the flight and leaves destory to run after a short fade. Movement is counted in frames, not
 * seconds, so the flight's duration follows the frame rate.
 */
#include "enemies/EnemySoul.h"

#include "common/GameMessages.h"
#include "common/GameNotifications.h"
#include "common/MainScreenQueries.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/core/StringObject.h"
#include "engine/director/NotificationCenter.h"
#include "engine/graphics/MotionStreak.h"
#include "engine/particles/ParticleReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/studio/AssetContract.h"

EnemySoul* EnemySoul::create(const eng::Vec2& start) {
  const MainScreenQueries* battle = MainScreenQueries::current();
  return create(start, battle ? battle->getSoulContainerPos() : eng::Vec2(), e_containerSoul);
}

EnemySoul* EnemySoul::create(const eng::Vec2& start, const eng::Vec2& target, SoulType type) {
  return eng::createAndInit<EnemySoul>(start, target, type);
}

namespace {

// The soul's particle file, read once per process as studio files are (a
// soul comes with every kill).
const std::optional<eng::ParticleConfig>& soulParticles() {
  // A failed read is kept too: the optional stays empty, and later souls take the fallback in init
  // that loads by file name.
  static const std::optional<eng::ParticleConfig> config = eng::loadParticleFile(EnemySoul::kParticleFile);
  return config;
}

// -1 when a draw is above 0.5, else +1.
float randomSign() { return eng::Random::rand01() > 0.5f ? -1.f : 1.f; }

// The constant acceleration that brings a start speed v0 over `gap` in n frames.
float accelerationFor(float gap, float v0, int n) { return 2 * (gap - v0 * n) / float(n * n); }

// Clamps one axis once it has passed the target in the direction it heads.
void clampAxis(float& pos, float vel, float acc, float target) {
  // Speed and acceleration must point the same way, so a soul that first swings past the target is
  // not cut short before it turns back. The speed is left alone; the axis is held at the target
  // while the other one catches up.
  if ((acc > 0 && vel > 0 && pos > target) || (acc < 0 && vel < 0 && pos < target)) pos = target;
}

}  // namespace

bool EnemySoul::init(const eng::Vec2& start, const eng::Vec2& target, SoulType type) {
  if (!Node::init()) return false;
  const std::optional<eng::ParticleConfig>& particles = soulParticles();
  m_pParticle = particles ? eng::ParticleSystem::createWithConfig(*particles) : eng::ParticleSystem::create(kParticleFile);
  if (m_pParticle) {
    m_pParticle->setScale(0.6f);
    m_pParticle->setPositionType(eng::ParticleSystem::PositionType::GROUPED);
    m_pParticle->setPosition(start);
    addChild(m_pParticle, 300);
  }
  m_pTrail = eng::MotionStreak::create(0.3f, 4, 40, eng::Color3B(203, 255, 165), kTrailTexture);
  if (m_pTrail) {
    m_pTrail->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    m_pTrail->setPosition(start);
    addChild(m_pTrail);
  }
  m_position = start;
  m_target = target;
  m_eSoulType = type;
  // A random start, bent towards the target so that it arrives in 90 frames.
  m_velocity.x = eng::Random::rand01() * 10 * randomSign();
  // With a gap of 900 and a start speed of 5 this is 2 * (900 - 450) / 8100, about 0.11 per frame.
  // After 90 frames the soul has covered about 895, near enough for the arrival check.
  m_acceleration.x = accelerationFor(target.x - start.x, m_velocity.x, kFlightFrames);
  m_velocity.y = eng::Random::rand01() * 7 * randomSign();
  m_acceleration.y = accelerationFor(target.y - start.y, m_velocity.y, kFlightFrames);
  return true;
}

void EnemySoul::onEnter() {
  Node::onEnter();
  // A soul that has arrived and enters a scene again neither flies nor posts a second time.
  if (m_bFlying) scheduleUpdate();
}

void EnemySoul::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void EnemySoul::update(float) {
  const eng::Vec2 at = m_pTrail ? m_pTrail->getPosition() : m_position;
  // Arrived means closer than 10 units, compared as squares. The check comes before the move, so a
  // soul made that near its target arrives on its first update.
  if ((at - m_target).lengthSquared() < 100) return arrive();
  m_position += m_velocity;
  clampAxis(m_position.x, m_velocity.x, m_acceleration.x, m_target.x);
  clampAxis(m_position.y, m_velocity.y, m_acceleration.y, m_target.y);
  if (m_pTrail) m_pTrail->setPosition(m_position);
  if (m_pParticle) m_pParticle->setPosition(m_position);
  m_velocity += m_acceleration;
}

// Runs inside the scheduler's update: the notification's observers may add
// nodes and play sounds; the soul itself goes 0.2 s later.
void EnemySoul::arrive() {
  m_bFlying = false;
  unscheduleUpdate();
  // An observer may take the soul out of the scene; this reference keeps it alive to the end of
  // the method.
  eng::RefPtr<EnemySoul> keep(this);
  auto& nc = eng::NotificationCenter::instance();
  if (m_eSoulType == e_containerSoul) {
    nc.postNotification(GameNotifications::addEnemySoul, eng::StringObject::create("0.5"));
  } else if (m_eSoulType == e_summonSoul) {
    const MainScreenQueries* battle = MainScreenQueries::current();
    // setEnemyType has to be called before arrival, or the default e_jumpMonster is sent. The
    // hero's position is read now, not when the soul was made.
    nc.postNotification(GameNotifications::summonCreateEnemy,
                        SummonEnemyMessage::create(m_eEnemyType, m_target, battle ? battle->getHeroPos() : eng::Vec2()));
  }
  if (m_pParticle) m_pParticle->runAction(eng::ScaleTo::create(0.2f, 0.1f));
  // The trail runs the 0.2 second wait while the particle shrinks; without a trail the soul goes
  // at once.
  if (m_pTrail)
    m_pTrail->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.2f), eng::CallFunc::create([this] { destory(); })));
  else
    destory();
}

void EnemySoul::destory() {
  // When called in mid-flight this stops the soul before arrive can post anything.
  unscheduleUpdate();
  if (m_pTrail) {
    m_pTrail->setVisible(false);
    m_pTrail->stopAllActions();
  }
  if (m_pParticle) {
    m_pParticle->setVisible(false);
    m_pParticle->stopAllActions();
  }
  removeFromParentAndCleanup(true);
}

ASSET_CONTRACT(enemySoul) {
  c.file(EnemySoul::kParticleFile);
  c.file(EnemySoul::kTrailTexture);
}
