/*
 * Flies a light from a start point to a target point and beyond. init shows it growing and
 * schedules initSwordLightBody, which adds the body and starts bezierMoveAction. Along the curve
 * an action moves the node while update measures its velocity; at the end that velocity is handed
 * to the body, which carries the light on. setSwordLightInvalid can stop it before or during the
 * flight.
 */
#include "swords/SwordLight.h"

#include <cmath>

#include "common/CollisionMaskManager.h"
#include "common/EffectsManager.h"
#include "common/GameKinds.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "swords/SwordConfig.h"

ASSET_CONTRACT(sword_light) { c.file(SwordLight::kFile); }

namespace {
constexpr float kDegrees = 180.0f / 3.14159265f;
}

SwordLight* SwordLight::create(const eng::Vec2& start, const eng::Vec2& target, float scale) {
  return eng::createAndInit<SwordLight>(start, target, scale);
}

bool SwordLight::init(const eng::Vec2& start, const eng::Vec2& target, float scale) {
  if (!Node::init()) return false;
  m_soundEvent.Init(9, false);
  m_pLightNode = eng::StudioLoader::createNode(kFile);
  m_pLightNode->setScale(0.02f);
  m_pLightNode->setPosition(start);
  m_startPos = start;
  m_targetPos = target;
  m_pLightNode->runAction(eng::ScaleTo::create(kGrowTime, scale * 0.4f));
  addChild(m_pLightNode.get());
  scheduleOnce([this](float dt) { initSwordLightBody(dt); }, kBodyDelay, "body");
  return true;
}

void SwordLight::initSwordLightBody(float) {
  m_pLightBody = eng::PhysicsBody::createBox(eng::Size(config_normalSwords_width, config_normalSwords_height));
  m_pLightBody->setTag(e_swordLightObject);
  m_pLightBody->setGravityEnable(false);
  CollisionMaskManager::getInstance()->setPhyObjectMask(m_pLightBody.get(), e_swordLightMask);
  m_pLightNode->setPhysicsBody(m_pLightBody.get());
  // Rotation is clockwise, so the y difference is reversed: a target at (+10, +10) from the start
  // gives -45 degrees.
  m_pLightNode->setRotation(
      std::atan2(m_startPos.y - m_targetPos.y, m_targetPos.x - m_startPos.x) * kDegrees);
  m_lastPos = m_startPos;
  bezierMoveAction();
}

void SwordLight::bezierMoveAction() {
  const eng::Vec2 S = m_startPos, T = m_targetPos;
  const float u = (T - S).length();
  // d lies between 1/7 and 1/2. At 1/4, c1 is three quarters of the way to the target and c2 one
  // quarter.
  const float d = 1.0f / float(eng::Random::randInt() % 6 + 2), e = 1 - d;
  const eng::Vec2 c1 = S * d + T * e, c2 = S * e + T * d;
  // The sideways bend is 100 for a distance of 400, but 30 for 80, where a quarter would be 20.
  // The two signs are drawn separately, so the curve bows to one side or swings across the line.
  const float A = std::max(u * 0.25f, 30.0f);
  const float s1 = eng::Random::randInt() % 2 ? 1.0f : -1.0f;
  const float s2 = eng::Random::randInt() % 2 ? 1.0f : -1.0f;
  // Level and vertical lines are handled apart, as the slope formula below would divide by zero.
  if (std::fabs(T.y - S.y) < 0.5f) {
    m_control1 = c1 + eng::Vec2(0, s1 * A);
    m_control2 = c2 + eng::Vec2(0, s2 * A);
  } else if (std::fabs(T.x - S.x) < 1e-4f) {
    // A vertical line: the perpendicular is horizontal.
    m_control1 = c1 + eng::Vec2(s1 * A, 0);
    m_control2 = c2 + eng::Vec2(s2 * A, 0);
  } else {
    const float g = -1.0f / ((T.y - S.y) / (T.x - S.x));
    // From (0, 0) to (400, 300): A = 125, g = -4/3 and q = 75, an offset of (75, -100), which is
    // 125 long.
    const float q = std::sqrt(A * A / (g * g + 1));
    m_control1 = eng::Vec2(c1.x + s1 * q, c1.y + s1 * q * g);
    m_control2 = eng::Vec2(c2.x + s2 * q, c2.y + s2 * q * g);
  }
  // The random factor runs from 3 to 4.99, so 640 units take 1.5 to about 2.5 s.
  const float duration = u / 1280.0f * float(eng::Random::randInt() % 200 + 300) / 100.0f;
  eng::BezierConfig config{m_control1, m_control2, T};
  m_pLightNode->runAction(eng::Sequence::create(eng::BezierTo::create(duration, config), eng::CallFunc::create([this] {
    if (m_pLightBody) m_pLightBody->setVelocity(m_velocity);
  })));
  m_bMoving = true;
  scheduleUpdate();
}

void SwordLight::update(float dt) {
  if (!m_bMoving || !m_pLightNode || !(dt > 0)) return;
  const eng::Vec2 p = m_pLightNode->getPosition();
  if (std::fabs(p.x - m_lastPos.x) > 1.1920929e-7f)
    m_pLightNode->setRotation(std::atan2(m_lastPos.y - p.y, p.x - m_lastPos.x) * kDegrees);
  m_velocity = (p - m_lastPos) / dt;
  m_lastPos = p;
}

void SwordLight::setSwordLightInvalid(bool withEffect) {
  unscheduleUpdate();
  // Within the first 0.1 s this keeps the body and the flight from starting; the body is then
  // still null, hence the test below.
  unschedule("body");
  m_bMoving = false;
  m_bAlive = false;
  if (m_pLightBody) m_pLightBody->setEnabled(false);
  m_pLightNode->stopAllActions();
  m_pLightNode->runAction(eng::Sequence::create(eng::FadeOut::create(0.01f), eng::CallFunc::create([this] {
    m_pLightNode->setVisible(false);
    removeFromParentAndCleanup(true);
  })));
  m_soundEvent.PlayAt(m_pLightNode->getPositionX());
  if (withEffect)
    if (EffectsManager* fx = EffectsManager::getInstance())
      fx->creatEffectsAction(e_hitEnemy1, m_pLightNode->getPosition(), eng::Random::rand01() * 360, 1.2f, "");
}
