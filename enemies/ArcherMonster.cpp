/*
 * Runs an archer that gets level with the elevator, charges and then shoots, one step per round. A
 * charged archer shoots in doAction; otherwise ChooseNextAction compares m_eCurLevel with the
 * elevator's level and either charges or rides. The bolt itself waits for a frame event of the
 * attack animation, and rides, shots and hurts end in stand(). m_iState drives the choice in
 * doAction and also decides whether a hit may interrupt the animation.
 */
#include "enemies/ArcherMonster.h"

#include "app/GlobalOperationsManager.h"
#include "common/MainScreenQueries.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyHpBar.h"
#include "enemies/RangedWeaponsManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "enemies/MonsterContract.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

ASSET_CONTRACT(archerMonster) {
  declareMonsterLook(c, ArcherMonster::kFile, {"stand", "charge", "hurt"})
      .node(ArcherMonster::kArrowNode)
      .node(ArcherMonster::kChargeNode)
      .node("body/plist/Particle_1", eng::NodeKind::PARTICLE);
}

namespace {
const eng::Size kBodySize(84, 64);
constexpr float kScale = 0.7f;
constexpr int kHP = 600;
}  // namespace

ArcherMonster* ArcherMonster::create(const eng::Vec2& pos, const std::string& variant) {
  return eng::createWith(&ArcherMonster::initArcher, pos, variant);
}

bool ArcherMonster::initArcher(const eng::Vec2& pos, const std::string& variant) {
  m_eCurLevel = variant == "top" ? e_top : variant == "low" ? e_low : e_middle;
  // The look must exist before EnemyBase::init, which hangs the body on it and places the appear
  // effect at its position.
  if (!loadLook(kFile, kScale, pos)) return false;
  m_drawSound.Init(103, true);
  m_shotSound.Init(104, true);
  m_deathSound.Init(106, true);
  if (!EnemyBase::init(kBodySize, eng::Vec2(0, 0), 0, m_pLookNode, true, false)) return false;
  m_pArrowNode = m_pLookNode->getChildByPath(kArrowNode);
  if (!m_pArrowNode) eng::logWarn("%s: no %s, bolts start at the look", kFile, kArrowNode);
  m_pChargeParticle = m_pLookNode->getChildByPath(kChargeNode);
  if (auto* p = dynamic_cast<eng::ParticleSystem*>(m_pLookNode->getChildByPath("body/plist/Particle_1")))
    p->setPositionType(eng::ParticleSystem::PositionType::FREE);
  m_pCurTimeline->setFrameEventCallFunc([this](const std::string& name) { onFrameEvent(name); });
  // Set before the bars are made, because addProgressBar hands m_iMaxHP to the HP bar.
  m_iMaxHP = m_iHP = kHP;
  m_iResistance = 0;
  addProgressBar(m_pLookNode, EnemyHpBar::e_monsterHp);
  // Needs the HP bar from the step before: addActionBar takes its width and position and does
  // nothing without it.
  addActionBar(m_pLookNode, 0, EnemyHpBar::e_monsterHp);
  if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionWait);
  showCharge(false);
  m_iState = e_standing;
  return true;
}

void ArcherMonster::showCharge(bool visible) {
  if (m_pChargeParticle) m_pChargeParticle->setVisible(visible);
}

// ---------------------------------------------------------------- the round

void ArcherMonster::doAction() {
  if (m_iState == e_charged) {
    attackHero();
    if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionWait);
  } else {
    ChooseNextAction();
  }
}

void ArcherMonster::ChooseNextAction() {
  const MainScreenQueries* logic = MainScreenQueries::current();
  // The two scales run opposite ways: CurLevel counts up from the bottom, the elevator's level
  // counts down from the top. They meet at 1, so this fallback means the middle in both.
  ChooseNextAction(logic ? logic->getElevatorLevel() : int(e_middle));
}

// It charges when it stands level with the elevator (its top with the
// elevator's level 0, middle with 1, low with 2), else rides one level towards it.
void ArcherMonster::ChooseNextAction(int e) {
  switch (m_eCurLevel) {
    case e_middle:
      if (e == 1) charge();
      else if (e == 0) move(e_middle, e_top);
      else if (e == 2) move(e_middle, e_low);
      break;
    case e_low:
      // If the elevator stays at 0, an archer starting low rides to the middle, then to the top,
      // charges in the third round and shoots in the fourth.
      if (e == 2) charge();
      else move(e_low, e_middle);
      break;
    case e_top:
      if (e == 0) charge();
      else move(e_top, e_middle);
      break;
  }
}

void ArcherMonster::move(CurLevel from, CurLevel to) {
  m_pLookNode->stopActionByTag(kMoveTag);
  // Middle to top gives (2 - 1) * 192 = 192 upwards, top to middle gives -192.
  eng::Action* ride = eng::Sequence::create(
      {eng::EaseSineInOut::create(eng::MoveBy::create(1.0f, eng::Vec2(0, float(to - from) * kLevelHeight))),
       eng::CallFunc::create([this] { stand(); })});
  // The tag lets a new ride or the death code stop this one without stopping the timeline, which
  // runs on the same node.
  ride->setTag(kMoveTag);
  m_pLookNode->runAction(ride);
  // Changes at once although the ride still takes a second. m_iState is left alone, so a hit on
  // the way can play "hurt" while the ride goes on.
  m_eCurLevel = to;
}

void ArcherMonster::charge() {
  // There is no follow-up: the archer holds the charge until its next doAction, which shoots
  // wherever the elevator is by then.
  playOnce("charge", nullptr);
  m_iState = e_charged;
  if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionForceAttack);
  showCharge(true);
  m_drawSound.Play();
}

void ArcherMonster::attackHero() {
  m_shotSound.Play();
  playOnce("attack", [this] { stand(); });
  m_iState = e_attacking;
}

void ArcherMonster::onFrameEvent(const std::string& eventName) {
  if (eventName == "attack") shoot();
}

void ArcherMonster::shoot() {
  const eng::Vec2 start = m_pArrowNode ? m_pArrowNode->convertToWorldSpace(m_pArrowNode->getAnchorPointInPoints())
                                       : m_pLookNode->getWorldPosition() + eng::Vec2(0, kBodySize.height * 0.5f);
  // The bolt carries double m_iATK and aims at x = -200 at the height of the look, so the hero's
  // position plays no part.
  RangedWeaponsManager::getInstance()->createWeapon(2 * m_iATK, start, eng::Vec2(-200, m_pLookNode->getPositionY()),
                                                    e_archerWeapon, 0, 0);
  showCharge(false);
}

void ArcherMonster::stand() {
  playLoop("stand");
  m_iState = e_standing;
  showCharge(false);
  // playLoop has just started the timeline again, so a frozen archer must have it paused once
  // more.
  if (isFrozen()) pauseCurrentAction();
}

// ---------------------------------------------------------------- damage and death

void ArcherMonster::dealCollisionWithWeapon(int attack, eng::PhysicsBody*, float factor, CollisionObjectKind) {
  if (attack <= 0 || !m_bAlive) return;
  subHP(damageOf(attack, factor));
  if (m_iHP > 0) {
    // The charge and the shot go on whatever hits it.
    if ((m_iState == e_hurt || m_iState == e_standing) && !isFrozen()) {
      // playOnce replaces the running animation and its callback, which is why a charge or a shot
      // is excluded above. A further hit during "hurt" starts it over.
      playOnce("hurt", [this] { stand(); });
      m_iState = e_hurt;
    }
    return;
  }
  eng::logInfo("archer: dies");
  m_deathSound.Play();
  // Clears the timeline's callbacks, so a pending stand() cannot take the state back out of
  // e_dead.
  hideDeadLook();
  stopWalking(kMoveTag);
  m_iState = e_dead;
  curEnemyDead();
}
