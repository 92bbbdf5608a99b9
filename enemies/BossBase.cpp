/*
 * Stands between the game and a boss built from parts: hits, the hero's position and body queries
 * go down to the parts, and their health is summed back up. Setup has a fixed order: initLook,
 * then adoptPart for the parts, then finishBoss, which needs at least one of them. Afterwards
 * updateHp is the hub, called after hits and on bossUpdateHP; once no part is alive it starts
 * die(), whose timers lead to bossDeadCallBack.
 */
#include "enemies/BossBase.h"

#include <algorithm>

#include "app/GlobalOperationsManager.h"
#include "common/GameNotifications.h"
#include "common/MainScreenQueries.h"
#include "enemies/HpBarGap.h"
#include "enemies/LaserModel.h"
#include "enemies/MeleeModel.h"
#include "enemies/ModelBase.h"
#include "enemies/SummonModel.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/NotificationCenter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/StudioLoader.h"

bool BossBase::initLook(const BossDef& def, const eng::Vec2& pos, const eng::Vec2& heroPos) {
  m_def = def;
  m_pLookNode = eng::StudioLoader::createNode(def.file);
  if (!m_pLookNode) return false;
  m_pLookNode->setPosition(pos);
  m_pLookNode->setScale(def.scale);
  if (GlobalOperationsManager::s_is21SceneRatio)
    m_pLookNode->setScaleX(m_pLookNode->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  // No body is made for the boss itself, as the boxes come from the parts. The look must already
  // be in position, because init plays the appear effect there.
  if (!EnemyBase::init(eng::Size(0, 0), heroPos, 0, this, false, false)) return false;
  addChild(m_pLookNode);
  // Before the parts: their bars and their interruption use it.
  HpBarGap::s_bossHpGapValueMark = def.segment;
  return true;
}

void BossBase::adoptPart(ModelBase* part, const char* name) {
  // Null parts stay out of m_vecParts, which is why the loops over it use the pointers unchecked.
  if (!part) {
    eng::logError("%s: part '%s' could not be made; the boss fights without it", m_def.file, name);
    return;
  }
  part->addDiePlist(dynamic_cast<eng::ParticleSystem*>(part->getModelNode()->getChildByPath("diePlist/die")),
                    m_def.dieRed, m_def.dieGreen, m_def.dieBlue);
  addChild(part);
  m_vecParts.push_back(part);
  // With several melee or laser parts, the one adopted last is kept.
  if (auto* melee = dynamic_cast<MeleeModel*>(part)) m_pMelee = melee;
  if (auto* laser = dynamic_cast<LaserModel*>(part)) m_pLaser = laser;
}

bool BossBase::finishBoss() {
  if (m_vecParts.empty()) {
    eng::logError("%s: no part could be made; the boss is not made", m_def.file);
    return false;
  }
  m_iResistance = 0;
  m_bAlive = true;
  m_iMaxHP = 0;
  // Parts with 600 and 400 HP make a boss of 1000.
  for (ModelBase* part : m_vecParts) m_iMaxHP += part->getMaxHP();
  updateHp();
  setName("boss");
  // curEnemyDead tests this flag, so a boss releases no container souls.
  m_bDropSouls = false;
  if (m_def.dieVoiceSound > 0) m_dieVoiceSound.Init(m_def.dieVoiceSound, true);
  if (m_def.dieSound > 0) m_dieSound.Init(m_def.dieSound, true);
  if (m_def.blowSound > 0) m_blowSound.Init(m_def.blowSound, true);
  return true;
}

void BossBase::onEnter() {
  EnemyBase::onEnter();
  eng::NotificationCenter::instance().addObserver(this, GameNotifications::bossUpdateHP,
                                                  [this](eng::Ref*) { updateHp(); });
}

void BossBase::onExit() {
  eng::NotificationCenter::instance().removeAllObservers(this);
  EnemyBase::onExit();
}

// ---------------------------------------------------------------- between the game and the parts

void BossBase::updateHeroPos(const eng::Vec2& pos) {
  m_heroPos = pos;
  for (ModelBase* part : m_vecParts) part->updateHeroPos(pos);
}

std::vector<eng::Vec2> BossBase::getEnemyPosition() const {
  std::vector<eng::Vec2> points;
  for (ModelBase* part : m_vecParts) {
    const std::vector<eng::Vec2> own = part->getEnemyPosition();
    points.insert(points.end(), own.begin(), own.end());
  }
  return points;
}

void BossBase::collectEnemyPhysicsBodys(std::vector<eng::PhysicsBody*>& out) const {
  for (ModelBase* part : m_vecParts) part->collectEnemyPhysicsBodys(out);
}

// Runs inside contact callbacks: the parts' bodies go into a kept list.
ModelBase* BossBase::ownerOf(eng::PhysicsBody* body) const {
  if (!body) return nullptr;
  for (ModelBase* part : m_vecParts) {
    m_bodies.clear();
    part->collectEnemyPhysicsBodys(m_bodies);
    // A part must report its hurt box first: a hit on one of its other bodies finds no owner here.
    if (!m_bodies.empty() && m_bodies.front() == body) return part;
  }
  return nullptr;
}

void BossBase::dealCollisionWithSwordProperty(SwordPropertyKind kind, eng::PhysicsBody* body) {
  if (!body) return;
  if (ModelBase* part = ownerOf(body)) part->dealCollisionWithSwordProperty(kind, nullptr);
}

void BossBase::dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) {
  if (ModelBase* part = ownerOf(body)) part->dealCollisionWithWeapon(attack, body, factor, kind);
  updateHp();
}

void BossBase::dealCollisionWithHero(eng::PhysicsBody* body) {
  if (!body || m_bDying) return;
  // The beam is tested first and returns, so one contact cannot count as both laser and melee.
  if (m_pLaser && body == m_pLaser->getLaserBody()) {
    attackHeroSucceed(m_pLaser->getATK(), e_objLaser);
    return;
  }
  if (!m_pMelee) return;
  m_bodies.clear();
  m_pMelee->collectEnemyPhysicsBodys(m_bodies);
  for (eng::PhysicsBody* own : m_bodies)
    if (own == body) {
      m_blowSound.Play();
      attackHeroSucceed(m_pMelee->getATK(), e_objBoss);
    }
}

void BossBase::limitSummon(SummonModel* part) const {
  if (!part) return;
  const MainScreenQueries* battle = MainScreenQueries::current();
  // With a limit of 4, five aim points stop the summoning and four do not. Without a battle it is
  // not stopped.
  part->stopSummon(battle && battle->getCurEnemyNum() > m_def.summonLimit);
}

void BossBase::chargeFirstAlive(std::initializer_list<ModelBase*> parts) {
  // Ends at the first part whose nextDoCharge returns true, so the order of the list is the
  // priority.
  for (ModelBase* part : parts)
    if (part && part->nextDoCharge()) return;
}

// ---------------------------------------------------------------- health and death

void BossBase::updateHp() {
  int hp = 0;
  bool anyAlive = false;
  for (ModelBase* part : m_vecParts) {
    // Overkill on one part must not eat into another: -20 and 300 add up to 300, not 280.
    hp += std::max(0, part->getHP());
    anyAlive = anyAlive || part->isAlive();
  }
  m_iHP = hp;
  // The parts' isAlive decides, not the sum. m_bDying keeps later updates from starting the death
  // again.
  if (anyAlive || !m_bAlive || m_bDying) return;
  m_dieVoiceSound.Play();
  m_dieSound.Play();
  die();
}

void BossBase::die() {
  // Set before the notification goes out, so an updateHp it leads to does not start a second
  // death. m_bAlive stays true until curEnemyDead runs 11 s later.
  m_bDying = true;
  eng::logInfo("%s: the boss dies", m_def.file);
  // The fade helper belongs to the parts, so the first one is borrowed to fade the boss's whole
  // look.
  if (!m_vecParts.empty()) m_vecParts.front()->setCascadeOpacityEnabledForNode(m_pLookNode, kFadeSeconds, true);
  for (ModelBase* part : m_vecParts) {
    part->setDiePlistEnable(true);
    // Death animations play on under the fade; the parts' timers and delays stop.
    part->unscheduleAllCallbacks();
    part->stopAllActions();
  }
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(kLeaveSeconds), eng::CallFunc::create([this] { bossDeadCallBack(); })}));
  // The 10 s must stay below the 11 s before bossDeadCallBack, because curEnemyDead cancels the
  // boss's timers.
  scheduleOnce(
      [this](float) {
        for (ModelBase* part : m_vecParts) part->setDiePlistEnable(false);
      },
      kDieParticleSeconds, "dieParticles");
  eng::NotificationCenter::instance().postNotification(GameNotifications::bossDie, nullptr);
}

void BossBase::bossDeadCallBack() {
  stopAllActions();
  curEnemyDead();
  if (!m_vecParts.empty()) m_vecParts.front()->setCascadeOpacityDirectForNode(m_pLookNode, 0);
}
