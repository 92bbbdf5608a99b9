/*
 * Moves a melee enemy towards the hero in jumps and strikes him at close range. Each round
 * doAction leads to moveOrAttack, which compares tile columns and picks a strike, an ordinary jump
 * or a final jump at the elevator platform. Timers and animation callbacks bring the monster back
 * to standing, and a strike deals its damage from a frame event inside the attack animation.
 * During a final jump, update watches the platform height and switches the body between ground and
 * platform physics.
 */
#include "enemies/JumpMonster.h"

#include <algorithm>
#include <cmath>

#include "app/GlobalOperationsManager.h"
#include "common/CollisionMaskManager.h"
#include "common/EffectsManager.h"
#include "common/MainScreenQueries.h"
#include "common/TileMapManager.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyHpBar.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "enemies/MonsterContract.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

ASSET_CONTRACT(jumpMonster) { declareMonsterLook(c, JumpMonster::s_def.file, JumpMonster::kAnimations); }

const JumpMonsterDef JumpMonster::s_def = {
    .file = "Enemy/wine/wine.csb",
    .bodySize = {32, 32},
    .scale = 0.45f,
    .hp = 100,
    .actionBarY = 0,
    .shadowScale = 0.3f,
    .shadowOffset = {0, -15},
    .jumpHeight = 60,
    .failEffectAt = {20, 40},
    .deathSound = 1,
    .attackSound = 42,
    .voiceSound = 41,
};

namespace {
// Can be null when no battle screen is current, so callers test the result.
MainScreenQueries* battleLogic() { return MainScreenQueries::current(); }
}  // namespace

JumpMonster* JumpMonster::create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos) {
  return eng::createWith(&JumpMonster::initMonster, s_def, pos, value, heroPos);
}

bool JumpMonster::initMonster(const JumpMonsterDef& def, const eng::Vec2& pos, float value,
                              const eng::Vec2& heroPos) {
  // Only the address is kept, so the definition must outlive the monster; s_def is static for that
  // reason.
  m_pDef = &def;
  m_pLookNode = eng::StudioLoader::createNode(def.file);
  m_pCurTimeline = eng::StudioLoader::createTimeline(def.file);
  m_pLookNode->setScale(def.scale);
  if (GlobalOperationsManager::s_is21SceneRatio)
    m_pLookNode->setScaleX(m_pLookNode->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  addChild(m_pLookNode);
  m_pLookNode->runAction(m_pCurTimeline.get());
  m_pLookNode->setPosition(pos);
  playLoop("stand");
  m_bAlive = true;
  if (def.deathSound) m_deathSound.Init(def.deathSound, true);
  if (def.voiceSound) m_voiceSound.Init(def.voiceSound, true);
  if (def.attackSound) m_attackSound.Init(def.attackSound, true);
  if (!EnemyBase::init(def.bodySize, heroPos, value, m_pLookNode, true, false)) return false;

  m_iHeroColumn = columnOf(heroPos);
  m_pCurTimeline->setFrameEventCallFunc([this](const std::string& name) { onFrameEvent(name); });
  m_iState = e_stand;
  m_iMaxHP = m_iHP = def.hp;
  m_iResistance = 0;
  addProgressBar(m_pLookNode, EnemyHpBar::e_monsterHp);
  addActionBar(m_pLookNode, def.actionBarY, EnemyHpBar::e_monsterHp);
  initShadow(m_pLookNode, def.shadowScale, def.shadowOffset);
  return true;
}

// ---------------------------------------------------------------- helpers

int JumpMonster::columnOf(const eng::Vec2& p) const {
  const float x = TileMapManager::getInstance()->tileCoordForPosition(p).x;
  // Far-off points stay far off without overflowing an int.
  return std::isfinite(x) ? int(std::clamp(x, -10000.f, 10000.f)) : -10000;
}

// Without a battle this is the zero point, which onEnter reads as a level with no elevator.
eng::Vec2 JumpMonster::elevatorPos() const {
  MainScreenQueries* logic = battleLogic();
  return logic ? logic->getElevatorPos() : eng::Vec2();
}

void JumpMonster::repauseIfFrozen() {
  if (isFrozen()) pauseCurrentAction();
}

// ---------------------------------------------------------------- scene

void JumpMonster::onEnter() {
  EnemyBase::onEnter();
  m_bLevelHasElevator = elevatorPos().y > 0.1f;
  // Only elevator levels need the per-frame check, so elsewhere update is never scheduled from
  // here.
  if (m_bLevelHasElevator) scheduleUpdate();
}

void JumpMonster::onExit() {
  unscheduleUpdate();
  EnemyBase::onExit();
}

void JumpMonster::update(float) {
  // The platform can move during the jump, so its height is asked for anew each frame. Once the
  // final jump is over, the last result stands.
  if (m_bFinalJumping) setFinalPhyAttr(m_pLookNode->getPositionY() > elevatorPos().y);
}

void JumpMonster::setFinalPhyAttr(bool onElevator) {
  // Acts only on a change, so calling this every frame registers the look with the elevator once
  // per crossing. Mask, registration and gravity have to switch together: above the platform the
  // body falls onto it, below it the actions alone move the monster.
  if (onElevator == m_bOnElevator) return;
  MainScreenQueries* logic = battleLogic();
  if (onElevator) {
    CollisionMaskManager::getInstance()->setPhyObjectMask(m_pPhysicsBody, e_enemyFallingMask);
    if (logic) logic->addElevatorCoordinateOb(m_pLookNode);
  } else {
    CollisionMaskManager::getInstance()->setPhyObjectMask(m_pPhysicsBody, e_enemyMask);
    if (logic) logic->removeElevatorCoordinateOb(m_pLookNode);
  }
  if (m_pPhysicsBody) m_pPhysicsBody->setGravityEnable(onElevator);
  m_bOnElevator = onElevator;
}

// ---------------------------------------------------------------- the round

void JumpMonster::doAction() {
  if (!m_pPhysicsBody) return;
  // A forced attack announced at the end of the last jump stays on the bar; anything else is reset
  // to waiting.
  if (m_pActionBar && m_pActionBar->getCurAction() != ActionBar::e_actionForceAttack)
    m_pActionBar->setAction(ActionBar::e_actionWait);
  moveOrAttack();
}

int JumpMonster::jumpStep(int column, int d) const {
  // From three columns away a single step lands two columns from the hero, which is striking
  // distance. Otherwise the jump starts at two columns and grows over gaps: at column 9 with d = 5
  // it tries 7, 6 and 5 for ground, and if none has any it goes the full 5 to the hero's column. A
  // negative d skips the loop and gives 2.
  if (d == 3) return 1;
  int i = 2;
  while (i < d && TileMapManager::getInstance()->searchNextPos(float(column - i)) < 0) ++i;
  return i;
}

void JumpMonster::moveOrAttack() {
  if (!m_pPhysicsBody) return;
  const eng::Vec2 look = m_pLookNode->getPosition();
  const eng::Vec2 elevator = elevatorPos();
  const int c = columnOf(look);
  const int d = c - m_iHeroColumn;
  // Next to the hero (one or two columns ahead of him). A monster that ended
  // up in his own column strikes too; one behind him jumps on like any other.
  if (d >= 0 && d <= 2) {
    // In striking range but below the platform: it has to jump up first, and the strike waits for
    // a later round.
    if (m_bLevelHasElevator && elevator.y > look.y) {
      m_groundTarget = look;  // where to go back to if it misses the platform
      finalJump(eng::Vec2(look.x, elevator.y + 40));
    } else {
      attackHero();
    }
    return;
  }

  TileMapManager* tiles = TileMapManager::getInstance();
  const int column = c - jumpStep(c, d);
  const int ground = tiles->searchNextPos(float(column));
  // The row above the ground tile is the one to stand in.
  eng::Vec2 p = tiles->positionForTileCoord(eng::Vec2(float(column), float(ground - 1)));
  // The 16 added here cancels the 16 taken off at the jump below, so the landing height equals the
  // present one.
  if (ground < 0) p.y = look.y + 16;  // no ground there: land at the same height

  const int fromHero = column - m_iHeroColumn;
  // This jump would end in striking range, so in an elevator level it aims at the platform
  // instead. The ordinary landing point is kept as the place to drop to after a miss.
  if (m_bLevelHasElevator && (fromHero == 1 || fromHero == 2)) {
    m_groundTarget = eng::Vec2(p.x, p.y - 16);
    finalJump(eng::Vec2(p.x, elevator.y + 40));
    return;
  }

  float h = m_pDef->jumpHeight;
  // A climb needs a higher arc than usual: for a rise of 64 the height becomes 104 instead of the
  // definition's jumpHeight.
  if (p.y - look.y > 20) h = std::trunc(p.y - look.y + 40);
  eng::logInfo("%s: jumps from column %d to %d", m_pLookNode->getName().c_str(), c, column);
  m_pLookNode->runAction(eng::JumpTo::create(1.0f, eng::Vec2(p.x, p.y - 16), h, 1));
  m_iState = e_jump;
  // The jump takes 1.0 second and this timer 1.2, so the monster has landed before its column is
  // read.
  scheduleOnce([this](float dt) { jumpFinished(dt); }, 1.2f, "jumpFinished");
  setShadowVisible(false);
  playOnce("run", nullptr);
}

void JumpMonster::jumpFinished(float) {
  unschedule("jumpFinished");
  m_iState = e_stand;
  setShadowVisible(true);
  // Exactly two columns from the hero the next round will be an attack, so the bar announces it
  // now; doAction leaves that mark alone.
  if (columnOf(m_pLookNode->getPosition()) == m_iHeroColumn + 2 && m_pActionBar)
    m_pActionBar->setAction(ActionBar::e_actionForceAttack);
  playLoop("stand");
  repauseIfFrozen();
}

void JumpMonster::finalJump(const eng::Vec2& target) {
  // Set before the jump starts, since update does nothing without it.
  m_bFinalJumping = true;
  m_pLookNode->runAction(eng::Sequence::create(
      {eng::JumpTo::create(1.0f, target, 50, 1), eng::CallFunc::create([this] { finalJumpFinished(); })}));
  m_iState = e_jump;
}

void JumpMonster::finalJumpFinished() {
  m_iState = e_stand;
  m_bFinalJumping = false;
  // Still below the platform when the jump ends means it was missed: the monster slides back to
  // the remembered ground point with gravity off, so that falling does not disturb the move. On
  // the platform gravity stays on.
  if (!m_bOnElevator) {
    if (m_pPhysicsBody) m_pPhysicsBody->setGravityEnable(false);
    m_pLookNode->runAction(eng::MoveTo::create(0.6f, m_groundTarget));
  }
  if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionForceAttack);
}

// ---------------------------------------------------------------- the blow

void JumpMonster::attackHero() {
  eng::logInfo("%s: strikes from column %d", m_pLookNode->getName().c_str(), columnOf(m_pLookNode->getPosition()));
  m_attackSound.Play();
  m_voiceSound.Play();
  // Starting the animation hurts nobody yet; onFrameEvent deals the damage when the "attack" frame
  // is reached, and the last frame returns the monster to standing.
  playOnce("attack", [this] { attackCallBack(); });
  m_iState = e_attack;
}

void JumpMonster::onFrameEvent(const std::string& eventName) {
  if (eventName == "attack") attackHeroSucceed(m_iATK, e_objEnemy);
}

void JumpMonster::attackCallBack() {
  playLoop("stand");
  m_iState = e_stand;
  // Starting the stand loop would set a frozen monster moving again, so it is paused once more.
  repauseIfFrozen();
}

void JumpMonster::hurtCallBack() { attackCallBack(); }

void JumpMonster::attackFailAction() {
  playOnce("attackFail", [this] { attackCallBack(); });
  EffectsManager::getInstance()->creatEffectsAction(e_enemyHit, m_heroPos + m_pDef->failEffectAt, 150, 1.2f, "");
}

// ---------------------------------------------------------------- damage and death

void JumpMonster::dealCollisionWithWeapon(int attack, eng::PhysicsBody*, float factor, CollisionObjectKind) {
  // Hits without damage and hits on a monster already dead are dropped, so death cannot run twice
  // through here.
  if (attack <= 0 || !m_bAlive) return;
  takeDamage(attack, factor);
}

void JumpMonster::takeDamage(int attack, float factor) {
  subHP(damageOf(attack, factor));
  if (m_iHP > 0) {
    // The blow cannot be interrupted; a frozen monster does not flinch.
    if (m_iState == e_attack || isFrozen()) return;
    playHurtSound();
    playOnce("hurt", [this] { hurtCallBack(); });
    m_iState = e_hurt;
    return;
  }
  die();
}

void JumpMonster::die() {
  eng::logInfo("%s: dies", m_pLookNode->getName().c_str());
  playDeathSounds();
  hideDeadLook();
  m_iState = e_dead;
  // A jump may still be pending; its timer would put the state back to standing and restart the
  // stand loop on a dead monster.
  unschedule("jumpFinished");
  curEnemyDead();
  if (MainScreenQueries* logic = battleLogic()) logic->removeElevatorCoordinateOb(m_pLookNode);
}

void JumpMonster::playDeathSounds() { m_deathSound.Play(); }
