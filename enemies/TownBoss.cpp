#include "enemies/TownBoss.h"

#include "app/GlobalOperationsManager.h"
#include "common/GameNotifications.h"
#include "enemies/HpBarGap.h"
#include "enemies/ShotModel.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/NotificationCenter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"

ASSET_CONTRACT(townBoss) {
  c.file(TownBoss::kFile)
      .node("Body")
      .node("Body/body")
      .node("Body/body/HurtCollision", eng::NodeKind::BONE)
      .node("Body/body/attack")
      .node("Body/diePlist/die", eng::NodeKind::PARTICLE)
      .node("Body/rain/Particle_1", eng::NodeKind::PARTICLE)
      .node("BulletBody")
      .node("BulletBody/body/bullet0", eng::NodeKind::SPRITE)
      .node("BulletBody/body/bullet1", eng::NodeKind::SPRITE)
      .node("BulletBody/body/bullet2", eng::NodeKind::SPRITE)
      .node("BulletBody/body/bullet3", eng::NodeKind::SPRITE)
      .node("BulletBody/body/bullet4", eng::NodeKind::SPRITE)
      .node("**/*highLight*", eng::NodeKind::SPRITE);
  c.file(TownBoss::kShotFile)
      .animation("stand")
      .animation("attack1")
      .animation("attack2")
      .animation("attack3")
      .animation("hurt")
      .animation("die")
      .animation("dieStand")
      .timelineFor(TownBoss::kFile, "Body");
  c.file(TownBoss::kBulletFile)
      .animation("bulletAppear")
      .animation("stand")
      .timelineFor(TownBoss::kFile, "BulletBody");
}

namespace {
constexpr int kChargeSound = 55, kAttackSound = 56, kHurtSound = 57;
constexpr int kDieVoiceSound = 58, kDieSound = 59;
}  // namespace

TownBoss* TownBoss::create(const eng::Vec2& pos, const eng::Vec2& heroPos) {
  return eng::createWith(&TownBoss::initBoss, pos, heroPos);
}

bool TownBoss::initBoss(const eng::Vec2& pos, const eng::Vec2& heroPos) {
  m_pLookNode = eng::StudioLoader::createNode(kFile);
  if (!m_pLookNode) return false;
  m_pLookNode->setPosition(pos);
  m_pLookNode->setScale(kScale);
  if (GlobalOperationsManager::s_is21SceneRatio)
    m_pLookNode->setScaleX(m_pLookNode->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  if (!EnemyBase::init(eng::Size(0, 0), heroPos, 0, this, false, false)) return false;
  addChild(m_pLookNode);
  HpBarGap::s_bossHpGapValueMark = HpBarGap::s_townBossHpGapValue;
  initShotModel();
  if (!m_pShotModel) {
    eng::logError("%s: no shot part; the town boss is not made", kFile);
    return false;
  }
  if (auto* rain = dynamic_cast<eng::ParticleSystem*>(m_pLookNode->getChildByPath("Body/rain/Particle_1"))) {
    rain->setPositionType(eng::ParticleSystem::PositionType::FREE);
    rain->setStartAlphaGradient(true);
  }
  m_iResistance = 0;
  m_bAlive = true;
  m_iMaxHP = m_pShotModel->getMaxHP();
  updateHp();
  setName("boss");
  m_bDropSouls = false;
  m_dieVoiceSound.Init(kDieVoiceSound, true);
  m_dieSound.Init(kDieSound, true);
  m_pShotModel->nextDoCharge();
  return true;
}

void TownBoss::initShotModel() {
  eng::Node* model = m_pLookNode->getChildByName("Body");
  if (!model) {
    eng::logError("%s: no node 'Body'", kFile);
    return;
  }
  m_pShotModel = ShotModel::create(model, m_pLookNode->getChildByName("BulletBody"), m_heroPos,
                                   {.timelineFile = kShotFile,
                                    .bulletTimelineFile = kBulletFile,
                                    .bodyPath = {"body"},
                                    .shotNodePath = {"body", "attack"},
                                    .spreadUp = 100,
                                    .spreadDown = 100,
                                    .shotsPerVolley = 4,
                                    .hp = kPartHP,
                                    .kind = e_townBossWeapon});
  if (!m_pShotModel) return;
  m_pShotModel->setSounds(kChargeSound, kAttackSound, kHurtSound);
  m_pShotModel->addDiePlist(dynamic_cast<eng::ParticleSystem*>(model->getChildByPath("diePlist/die")), 0, 1, 0);
  addChild(m_pShotModel);
}

void TownBoss::onEnter() {
  EnemyBase::onEnter();
  eng::NotificationCenter::instance().addObserver(this, GameNotifications::bossUpdateHP,
                                                  [this](eng::Ref*) { updateHp(); });
}

void TownBoss::onExit() {
  eng::NotificationCenter::instance().removeAllObservers(this);
  EnemyBase::onExit();
}

// ---------------------------------------------------------------- between the game and the part

void TownBoss::updateHeroPos(const eng::Vec2& pos) {
  m_heroPos = pos;
  if (m_pShotModel) m_pShotModel->updateHeroPos(pos);
}

std::vector<eng::Vec2> TownBoss::getEnemyPosition() const {
  return m_pShotModel ? m_pShotModel->getEnemyPosition() : std::vector<eng::Vec2>{};
}

std::vector<eng::PhysicsBody*> TownBoss::getEnemyPhysicsBodys() const {
  if (!m_pShotModel || !m_pShotModel->getPhysicsBody()) return {};
  return {m_pShotModel->getPhysicsBody()};
}

ShotModel* TownBoss::ownerOf(eng::PhysicsBody* body) const {
  if (!body || !m_pShotModel) return nullptr;
  const std::vector<eng::PhysicsBody*> bodies = m_pShotModel->getEnemyPhysicsBodys();
  return !bodies.empty() && bodies.front() == body ? m_pShotModel : nullptr;
}

void TownBoss::dealCollisionWithSwordProperty(SwordPropertyKind kind, eng::PhysicsBody* body) {
  if (!body) return;
  if (ShotModel* part = ownerOf(body)) part->dealCollisionWithSwordProperty(kind, nullptr);
}

void TownBoss::dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) {
  if (ShotModel* part = ownerOf(body)) part->dealCollisionWithWeapon(attack, body, factor, kind);
  updateHp();
}

void TownBoss::dealCollisionWithHero(eng::PhysicsBody* body) {
  if (m_pShotModel && body && body == m_pShotModel->getPhysicsBody())
    attackHeroSucceed(m_pShotModel->getATK(), e_objEnemy);
}

// ---------------------------------------------------------------- the round

void TownBoss::doAction() {
  if (!m_pShotModel || m_bDying) return;
  m_pShotModel->doAction();
  if (m_pShotModel->isCharge()) {
    m_iNoChargeRounds = 0;
    return;
  }
  ++m_iNoChargeRounds;
  if (m_iNoChargeRounds > 0) {
    m_pShotModel->nextDoCharge();
    m_iNoChargeRounds = 0;
  }
}

// ---------------------------------------------------------------- health and death

void TownBoss::updateHp() {
  if (m_pShotModel) m_iHP = std::max(0, m_pShotModel->getHP());
  if ((m_pShotModel && m_pShotModel->isAlive()) || !m_bAlive || m_bDying) return;
  m_dieVoiceSound.Play();
  m_dieSound.Play();
  die();
}

void TownBoss::die() {
  m_bDying = true;
  eng::logInfo("town boss: dies");
  if (m_pShotModel) {
    m_pShotModel->setCascadeOpacityEnabledForNode(m_pLookNode, kFadeSeconds, true);
    m_pShotModel->setDiePlistEnable(true);
    // Its own death animation plays on under the fade; only its timers stop.
    m_pShotModel->unscheduleAllCallbacks();
    if (!m_pShotModel->getDying()) m_pShotModel->stopAction();
  }
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(kLeaveSeconds), eng::CallFunc::create([this] { bossDeadCallBack(); })}));
  scheduleOnce(
      [this](float) {
        if (m_pShotModel) m_pShotModel->setDiePlistEnable(false);
      },
      kDieParticleSeconds, "dieParticles");
  eng::NotificationCenter::instance().postNotification(GameNotifications::bossDie, nullptr);
}

void TownBoss::bossDeadCallBack() {
  stopAllActions();
  curEnemyDead();
  if (m_pShotModel) m_pShotModel->setCascadeOpacityDirectForNode(m_pLookNode, 0);
}
