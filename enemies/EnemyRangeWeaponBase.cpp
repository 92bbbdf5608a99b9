/*
 * Base of the projectiles enemies shoot: it loads the look, gives it a box body and handles its
 * end. Position, rotation and body belong to the look, a child node, and not to the weapon node
 * itself. A hit is posted as a notification with the attack power and remembered, so that the
 * shut-down, which comes after it, can choose between the hero-hit effect and the ordinary impact
 * with its sound.
 */
#include "enemies/EnemyRangeWeaponBase.h"

#include <cmath>

#include "common/CollisionMaskManager.h"
#include "common/EffectsManager.h"
#include "common/GameMessages.h"
#include "common/GameNotifications.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/NotificationCenter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/StudioLoader.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kFallbackBox = 20;  // a look without its sizing node
}  // namespace

bool EnemyRangeWeaponBase::initWeapon(int atk, const eng::Vec2& start, const std::string& file,
                                      const std::string& particlePath, int tag, int row) {
  if (!Node::init()) return false;
  // Not stopped with the projectile: the hit is heard after it has gone.
  m_hitSound.Init(9, false);
  m_iATK = atk;
  m_pLookNode = eng::StudioLoader::createNode(file);
  if (!m_pLookNode) return false;
  m_pLookNode->setPosition(start);

  eng::Size box(kFallbackBox, kFallbackBox);
  if (eng::Node* size = m_pLookNode->getChildByPath("body/size")) {
    // The box is 50 units times the sizing node's scale, so 0.6 gives 30. The absolute value keeps
    // the size positive when the node is mirrored by a negative scale.
    box = eng::Size(std::fabs(50 * size->getScaleX()), std::fabs(50 * size->getScaleY()));
  } else {
    eng::logWarn("%s: no body/size node, the projectile gets a %gx%g box", file.c_str(), kFallbackBox, kFallbackBox);
  }
  m_pPhysicsBody = eng::PhysicsBody::createBox(box);
  m_pPhysicsBody->setMass(0);
  m_pPhysicsBody->setGravityEnable(false);
  m_pPhysicsBody->setTag(tag);
  m_pLookNode->setPhysicsBody(m_pPhysicsBody);
  CollisionMaskManager::getInstance()->setPhyObjectMask(m_pPhysicsBody, row);
  addChild(m_pLookNode);
  if (!particlePath.empty()) freeParticle(particlePath);
  return true;
}

void EnemyRangeWeaponBase::freeParticle(const std::string& path) {
  // A path that leads nowhere or to a node of another class gives null and changes nothing.
  if (auto* p = dynamic_cast<eng::ParticleSystem*>(m_pLookNode ? m_pLookNode->getChildByPath(path) : nullptr))
    p->setPositionType(eng::ParticleSystem::PositionType::FREE);
}

void EnemyRangeWeaponBase::faceDirection() {
  // The angle is in degrees: direction (1, 1) gives 45, and a zero direction gives 0.
  if (m_pLookNode) m_pLookNode->setRotation(std::atan2(m_direction.y, m_direction.x) * kRadToDeg);
}

eng::Vec2 EnemyRangeWeaponBase::getLookPosition() const {
  return m_pLookNode ? m_pLookNode->getPosition() : eng::Vec2();
}

void EnemyRangeWeaponBase::attackHeroSuccess(CollisionObjectKind kind) {
  // Must be set before setRangedWeaponsInvalid runs, which reads it to pick the effect.
  m_bHitHero = true;
  eng::NotificationCenter::instance().postNotification(GameNotifications::attackHeroSuccess,
                                                       EnemyAttackMessage::create(m_iATK, kind, nullptr));
}

void EnemyRangeWeaponBase::setRangedWeaponsInvalid(bool showEffect) {
  // Removal from the parent may drop the last reference, so this one keeps the object alive until
  // the function returns.
  eng::RefPtr<EnemyRangeWeaponBase> keep(this);
  m_bAlive = false;
  if (m_pPhysicsBody) m_pPhysicsBody->setEnabled(false);
  stopAllActions();
  unscheduleAllCallbacks();
  if (m_pLookNode) {
    m_pLookNode->stopAllActions();
    m_pLookNode->setVisible(false);
  }
  if (showEffect && m_pLookNode) {
    // Hiding the look leaves its position and name readable; the name is passed on as the effect's
    // variant.
    const eng::Vec2 at = m_pLookNode->getPosition();
    const std::string variant = m_pLookNode->getName();
    if (m_bHitHero) {
      // Multiplying by 2^-31 turns the integer into a fraction of a full turn: 2^30 becomes 0.5,
      // or 180 degrees.
      const float rotation = float(eng::Random::randInt()) * 0x1p-31f * 360.f;
      EffectsManager::getInstance()->creatEffectsAction(e_hitHeroRange, at, rotation, 1.2f, variant);
    } else {
      EffectsManager::getInstance()->creatEffectsAction(e_enemyHit, at, std::atan2(m_direction.y, m_direction.x) * kRadToDeg,
                                                        1.2f, variant);
      m_hitSound.PlayAt(getWorldPosition().x);
    }
  }
  removeFromParentAndCleanup(true);
}
